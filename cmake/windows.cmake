# The Windows build (cross-built with cmake/mingw-w64-x86_64.cmake): what
# differs from the Linux build, all in one place.

# QUORLVIEW_PNG: libansilove is not built for Windows.
set(QUORLVIEW_PNG OFF CACHE BOOL "Build quorlview's PNG output when libansilove is found" FORCE)

# Names of Linux that the Windows C runtime lacks: two errno values the
# Windows host never gives (the one mapping onto error texts names them),
# and the flag that keeps a file from child processes, spelled O_NOINHERIT.
# _POSIX_THREAD_SAFE_FUNCTIONS brings its localtime_r.
add_compile_definitions(EDQUOT=1122 ENOMEDIUM=1123 O_CLOEXEC=_O_NOINHERIT
                        _POSIX_THREAD_SAFE_FUNCTIONS=200112L)


if(QUORL_TESTS)
  # GoogleTest from Debian's sources (package googletest; its targets
  # GTest::gtest and GTest::gtest_main), built for Windows
  # without the project's warning options.
  set(QUORL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  get_directory_property(quorl_saved_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${QUORL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${quorl_saved_options}")
  include(GoogleTest)

  # The tests run under Wine, in a prefix inside the build tree whose
  # wineserver the fixture below starts before the first test and stops
  # after the last.
  set(QUORL_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/cmake/wine-run ${QUORL_WINE_PREFIX})
  add_test(NAME wine_start COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-run --start ${QUORL_WINE_PREFIX})
  add_test(NAME wine_stop COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-run --stop ${QUORL_WINE_PREFIX})
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()
