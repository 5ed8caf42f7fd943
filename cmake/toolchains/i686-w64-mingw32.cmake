# 32-bit Windows (the hosts' main platform) with MinGW-w64 from Debian's
# mingw-w64 packages. Tests run under Wine when it is installed.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TAVREL8_MINGW_TRIPLE i686-w64-mingw32)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
