# Cross-builds quorl for 64-bit ARM Linux (Raspberry Pi OS 64-bit, Debian
# arm64) with Debian's cross compiler (the package g++-aarch64-linux-gnu).
# CTest runs the test programs under qemu-user (the package qemu-user-static).
#
#   cmake -S . -B build/arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(QUORL_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${QUORL_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${QUORL_CROSS_TRIPLET}-g++)

# Libraries and headers come from the cross compiler's own root, and from
# any root given on the command line (a GoogleTest built for the target).
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${QUORL_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The target's programs run under qemu, with the target's C library and
# C++ runtime from QUORL_QEMU_ROOT: by default the cross compiler's own, or
# a root of Debian's arm64 runtime packages (scripts/test-arm makes one).
# Programs that the tests start themselves run through the kernel's binfmt
# handler for qemu, and find the root in QEMU_LD_PREFIX.
set(QUORL_QEMU_ROOT /usr/${QUORL_CROSS_TRIPLET}
    CACHE PATH "Root of the target's shared libraries for qemu")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${QUORL_QEMU_ROOT})
