# Cross builds for Windows run their tests under Wine: headless, quiet, and in
# a Wine prefix of their own under the build directory, so that a run neither
# reads nor changes the user's ~/.wine.
find_program(TAVREL8_WINE wine)
if(NOT TAVREL8_WINE)
  message(STATUS "Wine not found: the Windows tests build but cannot run here")
  return()
endif()
get_filename_component(wine_directory "${TAVREL8_WINE}" DIRECTORY)
find_program(TAVREL8_WINESERVER wineserver HINTS "${wine_directory}")
if(NOT TAVREL8_WINESERVER)
  message(FATAL_ERROR "Wine's wineserver is missing beside ${TAVREL8_WINE} (Debian: package wine)")
endif()
set(TAVREL8_WINE_PREFIX "${PROJECT_BINARY_DIR}/wineprefix")
set(wine_scripts_permissions
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-environment.sh.in" "${PROJECT_BINARY_DIR}/wine-environment" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in" "${PROJECT_BINARY_DIR}/wine-run" @ONLY
  FILE_PERMISSIONS ${wine_scripts_permissions})
set(CMAKE_CROSSCOMPILING_EMULATOR "${PROJECT_BINARY_DIR}/wine-run")

# One Wine session for the whole of a CTest run, started before the tests are
# listed (a cross build lists them when CTest starts) and ended after the last
# (wine-session.sh.in says why).
configure_file("${CMAKE_CURRENT_LIST_DIR}/wine-session.sh.in" "${PROJECT_BINARY_DIR}/wine-session" @ONLY
  FILE_PERMISSIONS ${wine_scripts_permissions})
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/CTestCustom.cmake" @ONLY CONTENT
  [[set(CTEST_CUSTOM_PRE_TEST "\"@PROJECT_BINARY_DIR@/wine-session\" start")
set(CTEST_CUSTOM_POST_TEST "\"@PROJECT_BINARY_DIR@/wine-session\" stop")
]])
