# Install layout, under the GNUInstallDirs paths: the shared library with its
# SONAME links, the static library, beside them the companion of the array
# checks, the header, a CMake package, a pkg-config file, the checker
# tavrel8-check and the Python module. The CMake package and the Python
# module name every path relative to their own place, so an installed tree
# works wherever it is unpacked: a --prefix, a DESTDIR, the Windows .zip.
include(CMakePackageConfigHelpers)
include(Tavrel8PythonFolder)

set(TAVREL8_MATH_CMAKE_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/tavrel8_math"
  CACHE STRING "Where the CMake package of tavrel8_math is installed")
set(TAVREL8_MATH_PKGCONFIG_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  CACHE STRING "Where tavrel8_math.pc is installed")
# Beside the library, where the Python module finds it in any install; a
# distribution's package may keep it in the module's own folder instead, as
# a private library that nothing else loads.
if(WIN32)
  set(TAVREL8_ARRAYS_DEFAULT_DIR "${CMAKE_INSTALL_BINDIR}")
else()
  set(TAVREL8_ARRAYS_DEFAULT_DIR "${CMAKE_INSTALL_LIBDIR}")
endif()
set(TAVREL8_MATH_ARRAYS_INSTALL_DIR "${TAVREL8_ARRAYS_DEFAULT_DIR}"
  CACHE STRING "Where the companion library tavrel8_math_arrays is installed")

set(TAVREL8_LIBRARY_TARGETS tavrel8_math)
if(TARGET tavrel8_math_static)
  list(APPEND TAVREL8_LIBRARY_TARGETS tavrel8_math_static)
endif()
install(TARGETS ${TAVREL8_LIBRARY_TARGETS} EXPORT tavrel8_mathTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(FILES include/tavrel8_math.h DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
if(TARGET tavrel8_math_arrays)
  # The Python module's array checks, where the module looks for them: the
  # file the loader takes alone, since only ctypes loads it (no header, no
  # link for a linker, no import library).
  install(TARGETS tavrel8_math_arrays
    RUNTIME DESTINATION "${TAVREL8_MATH_ARRAYS_INSTALL_DIR}"
    LIBRARY DESTINATION "${TAVREL8_MATH_ARRAYS_INSTALL_DIR}" NAMELINK_SKIP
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

# The .pc file names the install's prefix as it is, so that pkg-config
# prints plain paths (-I/usr/include); it is written at install time, when a
# `cmake --install --prefix` may have chosen another prefix than the
# configured one. In the Windows .zip, which is unpacked anywhere, pkg-config
# finds the prefix from the file's own folder (${pcfiledir}) instead.
function(tavrel8_relative_to_prefix out path)
  if(IS_ABSOLUTE "${path}")
    set(${out} "${path}" PARENT_SCOPE)
  else()
    set(${out} "\${prefix}/${path}" PARENT_SCOPE)
  endif()
endfunction()
tavrel8_relative_to_prefix(TAVREL8_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
tavrel8_relative_to_prefix(TAVREL8_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
# Libs.private: what `pkg-config --static` adds for the static library.
list(TRANSFORM TAVREL8_CXX_RUNTIME_LIBRARIES PREPEND "-l" OUTPUT_VARIABLE TAVREL8_PC_LIBS_PRIVATE)
list(JOIN TAVREL8_PC_LIBS_PRIVATE " " TAVREL8_PC_LIBS_PRIVATE)
if(WIN32)
  file(RELATIVE_PATH TAVREL8_PC_TO_PREFIX "/prefix/${TAVREL8_MATH_PKGCONFIG_INSTALL_DIR}" "/prefix")
  string(REGEX REPLACE "/$" "" TAVREL8_PC_TO_PREFIX "${TAVREL8_PC_TO_PREFIX}")
  set(TAVREL8_PC_PREFIX "\${pcfiledir}/${TAVREL8_PC_TO_PREFIX}")
else()
  # Left for the install to fill in (cmake/Tavrel8PkgConfigFile.cmake).
  set(TAVREL8_PC_PREFIX "@TAVREL8_INSTALL_PREFIX@")
endif()
configure_file(cmake/tavrel8_math.pc.in "${PROJECT_BINARY_DIR}/tavrel8_math.pc.in" @ONLY)
install(CODE "
  set(TAVREL8_PC_TEMPLATE \"${PROJECT_BINARY_DIR}/tavrel8_math.pc.in\")
  set(TAVREL8_PC_INSTALL_DIR \"${TAVREL8_MATH_PKGCONFIG_INSTALL_DIR}\")
  set(TAVREL8_PC_STAGING_DIR \"${PROJECT_BINARY_DIR}/pkgconfig-install\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/Tavrel8PkgConfigFile.cmake\")")

# The licence at the top of the Windows .zip; Debian's packages carry it as
# debian/copyright.
if(WIN32)
  install(FILES LICENSE DESTINATION .)
endif()

if(TARGET tavrel8-check)
  install(TARGETS tavrel8-check RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # Where man looks under the prefix; Windows has no man, and the checker's
  # --help says the same there.
  if(NOT WIN32)
    install(FILES tools/tavrel8-check/tavrel8-check.1 DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endif()
endif()

# The module into the Python folder chosen for the install's prefix
# (cmake/Tavrel8PythonFolder.cmake), which install code later in this
# script also puts things into.
# Beside it, its metadata: pytest loads the plugin by its entry point.
include(Tavrel8PythonDistInfo)
tavrel8_install_into_python_folder("${PROJECT_SOURCE_DIR}/python/tavrel8_math" "${TAVREL8_PYTHON_DIST_INFO_DIR}")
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
  set(TAVREL8_PYTHON_PACKAGE_DIR \"\${TAVREL8_PYTHON_FOLDER}/tavrel8_math\")
  set(TAVREL8_INSTALLED_LIBRARY \"${TAVREL8_PYTHON_LIBRARY}\")
  set(TAVREL8_PYTHON_STAGING_DIR \"${PROJECT_BINARY_DIR}/python-install\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/Tavrel8PythonLibraryPath.cmake\")")
