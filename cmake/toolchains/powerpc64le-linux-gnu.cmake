# 64-bit little-endian POWER Linux, which has fused multiply-add, with
# Debian's cross compiler; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TAVREL8_LINUX_TRIPLE powerpc64le-linux-gnu)
set(TAVREL8_QEMU qemu-ppc64le)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
