# Shared part of the MinGW-w64 cross toolchains: the including file sets
# TAVREL8_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The posix thread model: std::thread in the thread test needs it, and the
# runtime is linked statically, so the DLL still imports no pthread DLL.
set(CMAKE_C_COMPILER "${TAVREL8_MINGW_TRIPLE}-gcc-posix")
set(CMAKE_CXX_COMPILER "${TAVREL8_MINGW_TRIPLE}-g++-posix")
set(CMAKE_RC_COMPILER "${TAVREL8_MINGW_TRIPLE}-windres")

set(CMAKE_FIND_ROOT_PATH "/usr/${TAVREL8_MINGW_TRIPLE}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
