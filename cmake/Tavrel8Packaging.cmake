# Binary packages of what Tavrel8Install installs: `cpack` in a build folder
# makes a .deb on Linux and a .zip on Windows (the DLL and its companion of
# the array checks, the import libraries,
# tavrel8_math.def, the header, the checker, the CMake and pkg-config files).
set(CPACK_PACKAGE_NAME "tavrel8_math")
set(CPACK_PACKAGE_VENDOR "tavrel8_math")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "tavrel8_math maintainers <maintainers@tavrel8-math.invalid>")
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Release packages carry no debugging symbols.
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR DEB)
  # Debian package names allow no underscore.
  set(CPACK_DEBIAN_PACKAGE_NAME "tavrel8-math")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION "libs")
  # Depends: from what the library and the checker link (dpkg-shlibdeps);
  # a shlibs file so that packages built against this one depend on it.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
endif()

include(CPack)
