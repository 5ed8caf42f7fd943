# 32-bit x86 Linux with Debian's cross compiler (g++-i686-linux-gnu, which,
# unlike gcc-multilib, installs beside the other cross compilers).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVREL8_LINUX_TRIPLE i686-linux-gnu)
# The programs run natively, through the cross C library's own loader and
# libraries. Not under qemu-i386: version 7.2 hangs in the first
# pthread_create with this C library, and where two NaNs meet in an SSE
# operation it keeps another one than the hardware does.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR
    "/usr/${TAVREL8_LINUX_TRIPLE}/lib/ld-linux.so.2" --library-path "/usr/${TAVREL8_LINUX_TRIPLE}/lib")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
