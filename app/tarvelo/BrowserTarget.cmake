# The game as a page (included by app/tarvelo/CMakeLists.txt when building with emscripten).
tarvelo_executable(tarvelo
  SOURCES
    BrowserMain.cpp
  DEPS
    engine_audio
    engine_harness
    engine_platform
    engine_platform_sdl
    engine_render
    engine_store
    game_look
    game_scenes
    services_haptics
    tarvelo_sounds
    tarvelo_ui_assets
)
set(site_dir ${CMAKE_BINARY_DIR}/site)
set_target_properties(tarvelo PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site_dir})
target_link_options(tarvelo PRIVATE
  # WebGL2 only: the renderer's GLES 3.0 path. The page says so where a browser has no WebGL2.
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  # The start-up assets are made on two threads: a pool of workers made while the page loads, so a thread
  # starts without waiting for the browser to spin one up (the web preset compiles everything with -pthread).
  -pthread -sPTHREAD_POOL_SIZE=4
  # The audio context starts suspended; SDL resumes it on the page's first gesture with emscripten functions
  # that are not linked by default. Their names start with $, which the build's shell would expand: they are
  # read from a file.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/BrowserJsFunctions.txt
  --preload-file ${CMAKE_BINARY_DIR}/assets@/assets
  # The player's data is kept in IndexedDB (web/index.html mounts it).
  -lidbfs.js
)
set_property(TARGET tarvelo APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/BrowserJsFunctions.txt
                                                    ${TARVELO_ROOT}/web/index.html)
add_custom_command(TARGET tarvelo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${TARVELO_ROOT}/web/index.html ${site_dir}/index.html
  VERBATIM
)
