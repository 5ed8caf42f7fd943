# Install layout, under the GNUInstallDirs paths: the shared library with its
# SONAME links and beside it its companion of the array checks, the header, a CMake package, a pkg-config file, the checker
# tavrel8-check and the Python module. Every file that names a path names it
# relative to its own place, so an installed tree works wherever it is
# unpacked: a --prefix, a DESTDIR, the .deb or the Windows .zip.
include(CMakePackageConfigHelpers)

set(TAVREL8_MATH_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/tavrel8_math"
  CACHE STRING "Where the CMake package of tavrel8_math is installed")
set(TAVREL8_MATH_PKGCONFIG_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  CACHE STRING "Where tavrel8_math.pc is installed")
# Debian's python3 looks in <prefix>/lib/python3/dist-packages; elsewhere the
# module is a folder to put on PYTHONPATH.
if(WIN32)
  set(TAVREL8_PYTHON_DEFAULT_DIR "python")
else()
  set(TAVREL8_PYTHON_DEFAULT_DIR "lib/python3/dist-packages")
endif()
set(TAVREL8_MATH_PYTHON_INSTALL_DIR "${TAVREL8_PYTHON_DEFAULT_DIR}"
  CACHE STRING "Where the Python module tavrel8_math is installed")

install(TARGETS tavrel8_math EXPORT tavrel8_mathTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES include/tavrel8_math.h DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
if(TARGET tavrel8_math_arrays)
  # The Python module's array checks, beside the library, where the module
  # looks for them: the file the loader takes alone, since only ctypes loads
  # it (no header, no link for a linker, no import library).
  install(TARGETS tavrel8_math_arrays
    RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
    LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" NAMELINK_SKIP
    ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT tavrel8_math_arrays_import EXCLUDE_FROM_ALL)
endif()
if(WIN32)
  # Beside the import library, for linkers that make their own from it.
  install(FILES tavrel8_math.def DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()
if(MINGW)
  # The import library for MSVC hosts; MinGW's linker writes only its own.
  get_target_property(TAVREL8_MSVC_IMPORT_LIBRARY tavrel8_math TAVREL8_MSVC_IMPORT_LIBRARY)
  install(FILES "${TAVREL8_MSVC_IMPORT_LIBRARY}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endif()

install(EXPORT tavrel8_mathTargets
  NAMESPACE tavrel8_math::
  DESTINATION "${TAVREL8_MATH_CMAKE_INSTALL_DIR}")
configure_package_config_file(cmake/tavrel8_mathConfig.cmake.in
  "${PROJECT_BINARY_DIR}/tavrel8_mathConfig.cmake"
  INSTALL_DESTINATION "${TAVREL8_MATH_CMAKE_INSTALL_DIR}")
# A 1.x consumer links any 1.y: the SONAME changes only with the major version.
write_basic_package_version_file("${PROJECT_BINARY_DIR}/tavrel8_mathConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/tavrel8_mathConfig.cmake"
  "${PROJECT_BINARY_DIR}/tavrel8_mathConfigVersion.cmake"
  DESTINATION "${TAVREL8_MATH_CMAKE_INSTALL_DIR}")

# pkg-config finds the prefix from the .pc file's own folder (${pcfiledir}).
function(tavrel8_relative_to_prefix out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${path}" PARENT_SCOPE)
  endif()
endfunction()
file(RELATIVE_PATH TAVREL8_PC_TO_PREFIX "/prefix/${TAVREL8_MATH_PKGCONFIG_INSTALL_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" TAVREL8_PC_TO_PREFIX "${TAVREL8_PC_TO_PREFIX}")
tavrel8_relative_to_prefix(TAVREL8_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
tavrel8_relative_to_prefix(TAVREL8_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
configure_file(cmake/tavrel8_math.pc.in "${PROJECT_BINARY_DIR}/tavrel8_math.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/tavrel8_math.pc" DESTINATION "${TAVREL8_MATH_PKGCONFIG_INSTALL_DIR}")

# The licence: at the top of the Windows .zip; elsewhere as the copyright
# file Debian's policy wants in /usr/share/doc/<package>, in its
# machine-readable form (MIT is "Expat" there).
if(WIN32)
  install(FILES LICENSE DESTINATION .)
else()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
  file(READ LICENSE TAVREL8_LICENSE_TEXT)
  string(STRIP "${TAVREL8_LICENSE_TEXT}" TAVREL8_LICENSE_TEXT)
  # Continuation lines start with a blank; an empty line is written " .".
  string(REPLACE "\n\n" "\n.\n" TAVREL8_LICENSE_TEXT "${TAVREL8_LICENSE_TEXT}")
  string(REPLACE "\n" "\n " TAVREL8_LICENSE_TEXT "${TAVREL8_LICENSE_TEXT}")
  file(WRITE "${PROJECT_BINARY_DIR}/copyright"
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: tavrel8_math\n\n"
    "Files: *\n"
    "Copyright: 2026 The tavrel8_math authors\n"
    "License: Expat\n ${TAVREL8_LICENSE_TEXT}\n")
  install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/tavrel8-math")
endif()

if(TARGET tavrel8-check)
  install(TARGETS tavrel8-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # Where man looks under the prefix; Windows has no man, and the checker's
  # --help says the same there.
  if(NOT WIN32)
    install(FILES tools/tavrel8-check/tavrel8-check.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endif()

install(DIRECTORY python/tavrel8_math
  DESTINATION "${TAVREL8_MATH_PYTHON_INSTALL_DIR}"
  PATTERN "__pycache__" EXCLUDE)
include(Tavrel8PythonDistInfo)
install(DIRECTORY "${TAVREL8_PYTHON_DIST_INFO_DIR}" DESTINATION "${TAVREL8_MATH_PYTHON_INSTALL_DIR}")
# The module finds the library installed with it by the path from its
# package's folder, written at install time (Tavrel8PythonLibraryPath.cmake).
# The library is the file the loader asks for: the DLL in the program folder
# on Windows, else the SONAME link in the library folder.
if(WIN32)
  set(TAVREL8_PYTHON_LIBRARY "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tavrel8_math>")
else()
  set(TAVREL8_PYTHON_LIBRARY "${CMAKE_INSTALL_LIBDIR}/$<TARGET_SONAME_FILE_NAME:tavrel8_math>")
endif()
install(CODE "
  set(TAVREL8_PYTHON_PACKAGE_DIR \"${TAVREL8_MATH_PYTHON_INSTALL_DIR}/tavrel8_math\")
  set(TAVREL8_INSTALLED_LIBRARY \"${TAVREL8_PYTHON_LIBRARY}\")
  set(TAVREL8_PYTHON_STAGING_DIR \"${PROJECT_BINARY_DIR}/python-install\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/Tavrel8PythonLibraryPath.cmake\")")
