# The header-only libraries from Debian's packages: toml++ (the settings
# file; libtomlplusplus-dev) and nlohmann/json (quorlstat's data;
# nlohmann-json3-dev). Each is an interface target that carries the
# library's include directory.
#
# A cross build must not search the build machine's /usr/include (its C
# library's headers would shadow the target's), so there the libraries'
# own folders are linked into a directory of the build tree, and only that
# directory is added.
set(quorl_header_libraries
    "tomlplusplus toml++ toml++/toml.h libtomlplusplus-dev"
    "nlohmann_json nlohmann nlohmann/json.hpp nlohmann-json3-dev")
foreach(entry IN LISTS quorl_header_libraries)
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(GET parts 0 target)
  list(GET parts 1 folder)
  list(GET parts 2 header)
  list(GET parts 3 package)
  find_path(QUORL_${target}_INCLUDE ${header} PATHS /usr/include /usr/local/include
            NO_CMAKE_FIND_ROOT_PATH)
  if(NOT QUORL_${target}_INCLUDE)
    message(FATAL_ERROR "${header} not found: install ${package} (scripts/install-deps does)")
  endif()
  add_library(quorl_${target} INTERFACE)
  if(CMAKE_CROSSCOMPILING)
    set(linked ${CMAKE_BINARY_DIR}/header-libraries/${target})
    file(MAKE_DIRECTORY ${linked})
    file(CREATE_LINK ${QUORL_${target}_INCLUDE}/${folder} ${linked}/${folder} SYMBOLIC)
    target_include_directories(quorl_${target} SYSTEM INTERFACE ${linked})
  else()
    target_include_directories(quorl_${target} SYSTEM INTERFACE ${QUORL_${target}_INCLUDE})
  endif()
endforeach()
