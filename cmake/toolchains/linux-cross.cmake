# Shared part of the Linux cross toolchains, with Debian's cross compilers and
# the C libraries they install under /usr/TRIPLE: the including file sets
# TAVREL8_LINUX_TRIPLE and CMAKE_SYSTEM_PROCESSOR first, and either
# TAVREL8_QEMU, the qemu-user program that runs the target's programs here,
# or CMAKE_CROSSCOMPILING_EMULATOR itself.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER "${TAVREL8_LINUX_TRIPLE}-gcc")
set(CMAKE_CXX_COMPILER "${TAVREL8_LINUX_TRIPLE}-g++")

set(TAVREL8_LINUX_TARGET_ROOT "/usr/${TAVREL8_LINUX_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH "${TAVREL8_LINUX_TARGET_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -L: the target's loader and libraries come from the cross C library, which
# qemu finds under that root before the host's own files.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${TAVREL8_QEMU}" -L "${TAVREL8_LINUX_TARGET_ROOT}")
endif()
