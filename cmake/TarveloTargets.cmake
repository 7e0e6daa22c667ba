# One helper per kind of target so that every module gets the same warnings, sanitizers and
# include root. Sources are always listed explicitly by the caller.

set(TARVELO_ROOT ${CMAKE_SOURCE_DIR})

function(tarvelo_apply_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers)
  if(TARVELO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(TARVELO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# tarvelo_library(<name> SOURCES <files...> [DEPS <public deps...>] [PRIVATE_DEPS <deps...>])
# The include root is the repository root, so headers are included as "engine/core/Log.h".
function(tarvelo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${TARVELO_ROOT})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tarvelo_apply_options(${name})
endfunction()

# tarvelo_executable(<name> SOURCES <files...> [DEPS <deps...>])
function(tarvelo_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  tarvelo_apply_options(${name})
endfunction()

# tarvelo_test(<name> SOURCES <files...> [DEPS <deps...>])
# Each test case becomes its own ctest entry; discovery happens when ctest runs, not at build time,
# so a clean build stays fast.
# intercept_tls_get_addr=0: GCC 12's sanitizer runtime takes a dynamic TLS block for glibc 2.19's layout when
# its address happens to fall 16 bytes into a page, and the leak checker's tracer then crashes at exit after
# the test has passed (it came and went with unrelated allocations in the GL tests). Leaks in thread-local
# storage of dlopen'ed libraries are not looked for; everything else is.
function(tarvelo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${TARVELO_ROOT})
  tarvelo_apply_options(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
