# Cross builds for Windows run their tests under Wine: headless, quiet, and in
# a Wine prefix of their own under the build directory, so that a run neither
# reads nor changes the user's ~/.wine.
find_program(TAVREL8_WINE wine)
if(NOT TAVREL8_WINE)
  message(STATUS "Wine not found: the Windows tests build but cannot run here")
  return()
endif()
set(TAVREL8_WINE_PREFIX "${PROJECT_BINARY_DIR}/wineprefix")
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${PROJECT_BINARY_DIR}/wine-run" @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run")
