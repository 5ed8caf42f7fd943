# fast_float, the header-only number reader the checker reads decimal texts
# with (Debian's libfast-float-dev, which installs FastFloatConfig.cmake), as
# the target tavrel8_fast_float.
#
# A native build takes the package's target as it is. A cross build (the
# Linux cross compilers, MinGW-w64) takes the same headers, which are the same
# on every target, but not the package's include folder: that is the host's
# /usr/include, whose C library headers would then stand before the target's
# own. Its fast_float folder is copied into the build tree instead, and that
# copy is the one include folder the cross compiler is given.
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  # The package is on the host, outside the target's root.
  find_package(FastFloat 3.9 CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(FastFloat 3.9 CONFIG REQUIRED)
endif()

add_library(tavrel8_fast_float INTERFACE)
if(NOT CMAKE_CROSSCOMPILING)
  target_link_libraries(tavrel8_fast_float INTERFACE FastFloat::fast_float)
  return()
endif()

get_target_property(tavrel8_fast_float_includes FastFloat::fast_float INTERFACE_INCLUDE_DIRECTORIES)
find_path(TAVREL8_FAST_FLOAT_INCLUDE_DIR fast_float/fast_float.h
  PATHS ${tavrel8_fast_float_includes} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TAVREL8_FAST_FLOAT_INCLUDE_DIR)
  message(FATAL_ERROR "fast_float/fast_float.h is not in the package's include folder: ${tavrel8_fast_float_includes}")
endif()
set(tavrel8_fast_float_staged "${PROJECT_BINARY_DIR}/staged/fast_float/include")
file(COPY "${TAVREL8_FAST_FLOAT_INCLUDE_DIR}/fast_float" DESTINATION "${tavrel8_fast_float_staged}")
# A system folder, as the package's own is: the compiler's warnings are for
# this project's code.
target_include_directories(tavrel8_fast_float SYSTEM INTERFACE "${tavrel8_fast_float_staged}")
target_compile_features(tavrel8_fast_float INTERFACE cxx_std_11)
