# The installed Python package's metadata: a tavrel8_math-<version>.dist-info
# folder beside the package, as pip writes one, so that Python's
# importlib.metadata knows the package and pytest loads its plugin by the
# pytest11 entry point from an install, its .deb or its .zip, as from the
# wheel. Name, version, summary and entry points come from
# python/pyproject.toml, which the wheel is built from, so that the two say
# the same. The folder has no RECORD: pip, which did not install the
# package, leaves it alone.
#
# Sets TAVREL8_PYTHON_DIST_INFO_DIR, the folder made in the build, to be
# installed beside the package.
set(tavrel8_pyproject "${PROJECT_SOURCE_DIR}/python/pyproject.toml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${tavrel8_pyproject}")
file(STRINGS "${tavrel8_pyproject}" tavrel8_pyproject_lines)

# The plain "key = "string"" lines of the [project] table and of its
# [project.entry-points.GROUP] tables, the only ones the metadata takes.
set(tavrel8_section "")
set(tavrel8_entry_points "")
foreach(line IN LISTS tavrel8_pyproject_lines)
  if(line MATCHES "^\\[(.*)\\]$")
    set(tavrel8_section "${CMAKE_MATCH_1}")
    if(tavrel8_section MATCHES "^project\\.entry-points\\.(.+)$")
      string(APPEND tavrel8_entry_points "[${CMAKE_MATCH_1}]\n")
    endif()
  elseif(line MATCHES "^([A-Za-z0-9_.-]+) = \"([^\"]*)\"$")
    set(tavrel8_key "${CMAKE_MATCH_1}")
    set(tavrel8_value "${CMAKE_MATCH_2}")
    if(tavrel8_section STREQUAL "project")
      set("tavrel8_project_${tavrel8_key}" "${tavrel8_value}")
    elseif(tavrel8_section MATCHES "^project\\.entry-points\\.")
      string(APPEND tavrel8_entry_points "${tavrel8_key} = ${tavrel8_value}\n")
    endif()
  endif()
endforeach()
foreach(field name version description)
  if(NOT DEFINED "tavrel8_project_${field}")
    message(FATAL_ERROR "${tavrel8_pyproject} has no ${field} = \"...\" in [project]")
  endif()
endforeach()
if(NOT tavrel8_entry_points MATCHES "\n[^[\n]+ = [^\n]+\n")
  message(FATAL_ERROR "${tavrel8_pyproject} has no entry point")
endif()

# The folder's name as installers spell it (PEP 427): the name's runs of
# "-", "_" and "." as one "_".
string(REGEX REPLACE "[-_.]+" "_" tavrel8_distribution "${tavrel8_project_name}")
set(TAVREL8_PYTHON_DIST_INFO_DIR
  "${PROJECT_BINARY_DIR}/python-dist-info/${tavrel8_distribution}-${tavrel8_project_version}.dist-info")
file(REMOVE_RECURSE "${PROJECT_BINARY_DIR}/python-dist-info")
file(WRITE "${TAVREL8_PYTHON_DIST_INFO_DIR}/METADATA"
  "Metadata-Version: 2.1\n"
  "Name: ${tavrel8_project_name}\n"
  "Version: ${tavrel8_project_version}\n"
  "Summary: ${tavrel8_project_description}\n")
file(WRITE "${TAVREL8_PYTHON_DIST_INFO_DIR}/entry_points.txt" "${tavrel8_entry_points}")
