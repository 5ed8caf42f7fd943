# 64-bit RISC-V Linux, which has fused multiply-add, with Debian's cross
# compiler; tests run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TAVREL8_LINUX_TRIPLE riscv64-linux-gnu)
set(TAVREL8_QEMU qemu-riscv64)
include("${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake")
