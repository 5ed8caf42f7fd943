# 64-bit Windows with MinGW-w64 from Debian's mingw-w64 packages. Tests run
# under Wine when it is installed.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAVREL8_MINGW_TRIPLE x86_64-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
