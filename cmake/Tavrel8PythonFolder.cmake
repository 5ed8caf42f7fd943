# Where the install puts the Python module: into the folder under the
# install's prefix that the system's Python searches, asked of that Python
# here and chosen at install time, when `cmake --install --prefix` may name
# another prefix than the configured one (cmake/Tavrel8PythonFolderChoice.cmake).
# On Debian, /usr/local gives /usr/local/lib/python3.X/dist-packages and /usr
# gives /usr/lib/python3/dist-packages, where Debian's own packages put
# theirs. A prefix that Python does not search gets the folder Python's
# standard layout names there (lib/python3.X/site-packages), for PYTHONPATH.
# TAVREL8_MATH_PYTHON_INSTALL_DIR, relative to the prefix or absolute, names
# the folder instead; on Windows it is python/ at the top of the tree.
set(TAVREL8_MATH_PYTHON_INSTALL_DIR "" CACHE STRING
  "Where the Python module tavrel8_math is installed; empty: the Python's own folder under the prefix")
set(TAVREL8_PYTHON_SITE_FOLDERS "")
set(TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE "${TAVREL8_MATH_PYTHON_INSTALL_DIR}")
if(WIN32 AND NOT TAVREL8_MATH_PYTHON_INSTALL_DIR)
  set(TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE "python")
elseif(NOT TAVREL8_MATH_PYTHON_INSTALL_DIR)
  # The system's Python first: another one on the PATH (a venv, a Python of
  # one's own) has its folders outside every install prefix.
  find_program(TAVREL8_MATH_INSTALL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH
    DOC "The Python whose folders the install chooses the module's folder from")
  find_program(TAVREL8_MATH_INSTALL_PYTHON NAMES python3
    DOC "The Python whose folders the install chooses the module's folder from")
  if(TAVREL8_MATH_INSTALL_PYTHON)
    execute_process(COMMAND "${TAVREL8_MATH_INSTALL_PYTHON}" -c [[
import os, site, sysconfig
print(";".join(site.getsitepackages() if hasattr(site, "getsitepackages") else []))
root = os.path.abspath(os.sep + "prefix")
folder = sysconfig.get_path("purelib", "posix_prefix", vars={"base": root, "platbase": root})
print(os.path.relpath(folder, root).replace(os.sep, "/"))
]]
      OUTPUT_VARIABLE TAVREL8_PYTHON_ANSWER OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE TAVREL8_PYTHON_FAILED)
  endif()
  if(TAVREL8_MATH_INSTALL_PYTHON AND NOT TAVREL8_PYTHON_FAILED)
    string(REPLACE "\n" ";" TAVREL8_PYTHON_ANSWER "${TAVREL8_PYTHON_ANSWER}")
    list(POP_BACK TAVREL8_PYTHON_ANSWER TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE)
    set(TAVREL8_PYTHON_SITE_FOLDERS "${TAVREL8_PYTHON_ANSWER}")
  else()
    message(WARNING "tavrel8_math: no Python to ask where its modules go: the module installs into "
      "lib/python3/dist-packages; set TAVREL8_MATH_PYTHON_INSTALL_DIR to choose")
    set(TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE "lib/python3/dist-packages")
  endif()
endif()

# tavrel8_install_into_python_folder(PATH...): install code that copies each
# file or folder into the Python folder chosen for the install's prefix.
# The first call also writes the code that chooses it, as
# TAVREL8_PYTHON_FOLDER (absolute, without DESTDIR), for install code after
# it to use.
function(tavrel8_install_into_python_folder)
  get_property(chosen GLOBAL PROPERTY TAVREL8_PYTHON_FOLDER_CHOSEN)
  if(NOT chosen)
    set_property(GLOBAL PROPERTY TAVREL8_PYTHON_FOLDER_CHOSEN ON)
    install(CODE "
      set(TAVREL8_PYTHON_SITE_FOLDERS \"${TAVREL8_PYTHON_SITE_FOLDERS}\")
      set(TAVREL8_PYTHON_FOLDER_NAMED \"${TAVREL8_MATH_PYTHON_INSTALL_DIR}\")
      set(TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE \"${TAVREL8_PYTHON_FOLDER_OUTSIDE_SITE}\")
      include(\"${PROJECT_SOURCE_DIR}/cmake/Tavrel8PythonFolderChoice.cmake\")")
  endif()
  foreach(path IN LISTS ARGN)
    install(CODE "
      if(IS_DIRECTORY \"${path}\")
        file(INSTALL DESTINATION \"\${TAVREL8_PYTHON_FOLDER}\" TYPE DIRECTORY FILES \"${path}\"
          REGEX \"/__pycache__$\" EXCLUDE)
      else()
        file(INSTALL DESTINATION \"\${TAVREL8_PYTHON_FOLDER}\" TYPE FILE FILES \"${path}\")
      endif()")
  endforeach()
endfunction()
