# Cross-builds the Windows programs on Debian with MinGW-w64 (the package
# g++-mingw-w64-x86-64-posix): 64-bit console programs, each a self-contained
# .exe, and test programs that CTest runs through Wine.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake [-DQUORL_TESTS=ON]

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUORL_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUORL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORL_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing to ship beside the .exe: the C and C++ runtimes and winpthread
# are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The test programs run under Wine: cmake/windows.cmake sets the emulator.
