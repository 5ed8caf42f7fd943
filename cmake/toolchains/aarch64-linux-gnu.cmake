# 64-bit Arm Linux, which has fused multiply-add, with Debian's cross
# compiler; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TAVREL8_LINUX_TRIPLE aarch64-linux-gnu)
set(TAVREL8_QEMU qemu-aarch64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
