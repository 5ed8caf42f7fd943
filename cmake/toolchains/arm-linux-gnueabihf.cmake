# 32-bit Arm Linux with the hardware floating-point ABI (VFP), with
# Debian's cross compiler; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TAVREL8_LINUX_TRIPLE arm-linux-gnueabihf)
set(TAVREL8_QEMU qemu-arm)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
