# The browser build's SDL libraries come from build/web-deps (scripts/web-deps) as static libraries only, which
# SDL2_image, SDL2_mixer and SDL2_ttf export under their -static names alone. The modules link the plain names,
# as on the desktop: found here once, at the top, so every folder below sees them.
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads and writes PNG through the stb decoder and miniz it carries (scripts/web-deps builds it so),
# yet its installed config asks for libpng whenever PNG is on unless a PNG::PNG target exists: an empty one.
add_library(PNG::PNG INTERFACE IMPORTED)
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  find_package(${lib} CONFIG REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
