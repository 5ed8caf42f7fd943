# 64-bit IBM Z Linux, big-endian and with fused multiply-add, with Debian's
# cross compiler; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TAVREL8_LINUX_TRIPLE s390x-linux-gnu)
set(TAVREL8_QEMU qemu-s390x)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
