# Run at install time: sets TAVREL8_PYTHON_FOLDER, the folder the Python
# module goes into, absolute and without DESTDIR. Takes CMAKE_INSTALL_PREFIX
# (the install's), TAVREL8_PYTHON_FOLDER_NAMED (the folder the build was
# told, relative to the prefix or absolute; empty: choose), the Python's
# TAVREL8_PYTHON_SITE_FOLDERS and TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE, for a
# prefix that holds none of them (relative to the prefix).
#
# Of the site folders under the prefix, the one nearest to it: under /usr,
# /usr/local/lib/python3.X/dist-packages is /usr/local's and
# /usr/lib/python3/dist-packages is /usr's; of two as near, the one Python
# lists first, which Python searches first.
if(TAVREL8_PYTHON_FOLDER_NAMED)
  set(TAVREL8_PYTHON_FOLDER "${TAVREL8_PYTHON_FOLDER_NAMED}")
else()
  set(TAVREL8_PYTHON_FOLDER "${TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE}")
  set(tavrel8_nearest_depth "")
  foreach(tavrel8_site IN LISTS TAVREL8_PYTHON_SITE_FOLDERS)
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${tavrel8_site}" NORMALIZE tavrel8_under_prefix)
    if(tavrel8_under_prefix)
      file(RELATIVE_PATH tavrel8_relative "${CMAKE_INSTALL_PREFIX}" "${tavrel8_site}")
      string(REGEX MATCHALL "[^/]+" tavrel8_parts "${tavrel8_relative}")
      list(LENGTH tavrel8_parts tavrel8_depth)
      if(tavrel8_nearest_depth STREQUAL "" OR tavrel8_depth LESS tavrel8_nearest_depth)
        set(tavrel8_nearest_depth "${tavrel8_depth}")
        set(TAVREL8_PYTHON_FOLDER "${tavrel8_relative}")
      endif()
    endif()
  endforeach()
endif()
if(NOT IS_ABSOLUTE "${TAVREL8_PYTHON_FOLDER}")
  set(TAVREL8_PYTHON_FOLDER "${CMAKE_INSTALL_PREFIX}/${TAVREL8_PYTHON_FOLDER}")
endif()
