# The Windows .zip of what Tavrel8Install installs: `cpack` in a Windows
# build folder makes it (the DLL and its companion of the array checks, the
# import libraries, tavrel8_math.def, the header, the checker, the CMake and
# pkg-config files, the Python module). Linux packages are Debian's, built
# from debian/ with dpkg-buildpackage.
if(NOT WIN32)
  return()
endif()
set(CPACK_PACKAGE_NAME "tavrel8_math")
set(CPACK_PACKAGE_VENDOR "tavrel8_math")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "tavrel8_math maintainers <maintainers@tavrel8-math.invalid>")
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Release packages carry no debugging symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP)

include(CPack)
