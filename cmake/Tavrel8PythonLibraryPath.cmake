# Run at install time, after the Python package is in place: writes
# _installed_library.py into it, the path from the package's folder to the
# library installed with it, so that the module loads that library wherever
# the tree is unpacked. Only at install time are both folders known: a
# `cmake --install --prefix` may choose another prefix than the configured one.
#
# Takes CMAKE_INSTALL_PREFIX (the install's), TAVREL8_PYTHON_PACKAGE_DIR and
# TAVREL8_INSTALLED_LIBRARY (each relative to the prefix, or absolute), and
# TAVREL8_PYTHON_STAGING_DIR, a folder of the build to write the file in
# before it is installed. Also runs as `cmake -D... -P` on its own.
foreach(variable TAVREL8_PYTHON_PACKAGE_DIR TAVREL8_INSTALLED_LIBRARY TAVREL8_PYTHON_STAGING_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Tavrel8PythonLibraryPath.cmake needs ${variable}")
  endif()
endforeach()

foreach(variable TAVREL8_PYTHON_PACKAGE_DIR TAVREL8_INSTALLED_LIBRARY)
  if(NOT IS_ABSOLUTE "${${variable}}")
    set(${variable} "${CMAKE_INSTALL_PREFIX}/${${variable}}")
  endif()
endforeach()
file(RELATIVE_PATH tavrel8_relative_path "${TAVREL8_PYTHON_PACKAGE_DIR}" "${TAVREL8_INSTALLED_LIBRARY}")
# As a Python string literal.
string(REPLACE "\\" "\\\\" tavrel8_relative_path "${tavrel8_relative_path}")
string(REPLACE "\"" "\\\"" tavrel8_relative_path "${tavrel8_relative_path}")

# One staged file per destination, so that installs into several prefixes at
# once do not write over each other's.
string(MD5 tavrel8_destination_hash "${TAVREL8_PYTHON_PACKAGE_DIR}")
set(tavrel8_staged "${TAVREL8_PYTHON_STAGING_DIR}/${tavrel8_destination_hash}/_installed_library.py")
file(WRITE "${tavrel8_staged}"
  "# Written by the install: the library installed with this package, relative\n"
  "# to the package's folder.\n"
  "RELATIVE_PATH = \"${tavrel8_relative_path}\"\n")
# file(INSTALL) puts DESTDIR in front and records the file in the manifest.
file(INSTALL DESTINATION "${TAVREL8_PYTHON_PACKAGE_DIR}" TYPE FILE FILES "${tavrel8_staged}")
