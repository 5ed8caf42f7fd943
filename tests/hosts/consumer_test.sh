#!/bin/sh
# Usage: consumer_test.sh MODE SOURCE_DIR BUILD_DIR LIBDIR WORK_DIR
# Builds the consumer project in consumer/ against the library built in
# BUILD_DIR, as a user would, and runs it. MODE is one of
#   install       cmake --install into a fresh prefix; the consumer finds it
#                 with find_package and, compiled by hand, with pkg-config
#   deb           the same on the tree unpacked from the .deb that cpack makes
#   subdirectory  the consumer adds SOURCE_DIR with add_subdirectory
#   zip           a Windows build: the .zip that cpack makes has the DLL, the
#                 import libraries for MinGW and MSVC hosts and the .def, and
#                 a consumer cross-built with TOOLCHAIN finds its CMake
#                 package and runs under EMULATOR; the Python module's path
#                 to the DLL, read by the host's PYTHON, is bin/tavrel8_math.dll,
#                 and bin/tavrel8_math_arrays.dll lies beside it
# LIBDIR is the library folder under the prefix (CMAKE_INSTALL_LIBDIR).
# CC, CFLAGS and LDFLAGS give the compiler and flags the library was built
# with (a sanitizer build links only with its own flags), SANITIZED=1 that
# the build has sanitizers (TAVREL8_SANITIZE), PYTHON the Python
# interpreter, PYTHON_MODULE_DIR where the module is installed under the
# prefix, and DISTRIBUTION_PYTHON the distribution's Python, whose pytest
# runs the installed pytest plugin's tests. The installed module runs with no variable set: it finds the
# library by the path its install wrote into it. The companion of the array
# checks lies beside the library and loads on its own.
set -eu
mode=$1
source=$2
build=$3
libdir=$4
work=$5
consumer=$source/tests/hosts/consumer
expected='0 6.8000000000179028e-05 0 [   1.5] [    1.0]'

fail() {
  echo "$mode: $*" >&2
  exit 1
}

expect_output() {  # expect_output COMMAND...: it prints the expected line
  actual=$("$@") || fail "$* failed"
  actual=$(printf '%s' "$actual" | tr -d '\r')  # a Windows program's text mode
  [ "$actual" = "$expected" ] || fail "$* printed '$actual', not '$expected'"
}

run_logged() {  # run_logged LOG COMMAND...: quiet unless it fails
  log=$1
  shift
  "$@" >>"$log" 2>&1 || { cat "$log" >&2; fail "$* failed"; }
}

with_cmake() {  # with_cmake NAME CMAKE-ARGUMENTS...: configure, build, run
  name=$1
  shift
  run_logged "$work/$name.log" cmake -S "$consumer" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release "$@"
  run_logged "$work/$name.log" cmake --build "$work/$name"
  if [ -n "${dll:-}" ]; then cp "$dll" "$work/$name/"; fi  # where Windows looks first
  expect_output ${EMULATOR:+"$EMULATOR"} "$work/$name/consumer${program_suffix:-}"
}

with_pkg_config() {  # with_pkg_config PREFIX: compile by hand, flags from pkg-config
  flags=$(PKG_CONFIG_LIBDIR="$1/$libdir/pkgconfig" pkg-config --cflags --libs tavrel8_math) ||
    fail "pkg-config does not know tavrel8_math"
  # shellcheck disable=SC2086
  run_logged "$work/pkg-config.log" ${CC:-cc} ${CFLAGS:-} -o "$work/pkg-config-consumer" "$consumer/consumer.c" \
    $flags ${LDFLAGS:-}
  LD_LIBRARY_PATH="$1/$libdir" expect_output "$work/pkg-config-consumer"
}

check_installed_tree() {  # check_installed_tree PREFIX
  prefix=$1
  [ "$(readlink "$prefix/$libdir/libtavrel8_math.so")" = libtavrel8_math.so.1 ] || fail "no link libtavrel8_math.so"
  [ "$(readlink "$prefix/$libdir/libtavrel8_math.so.1")" = libtavrel8_math.so.1.0.0 ] ||
    fail "no link libtavrel8_math.so.1"
  [ -f "$prefix/include/tavrel8_math.h" ] || fail "no header"
  [ "$("$prefix/bin/tavrel8-check" abs 1 1 0)" = "PASS deviation=0" ] || fail "the installed checker does not run"
  [ -f "$prefix/share/man/man1/tavrel8-check.1" ] || fail "no manual page of the checker"

  with_cmake find-package "-DCMAKE_PREFIX_PATH=$prefix"
  grep -q "tavrel8_math package: $prefix/" "$work/find-package.log" || fail "find_package took another tavrel8_math"
  if cmake -S "$consumer" -B "$work/next-major" "-DCMAKE_PREFIX_PATH=$prefix" -DTAVREL8_CONSUMER_VERSION=2.0 \
    >"$work/next-major.log" 2>&1; then
    fail "find_package(tavrel8_math 2.0) accepted version 1"
  fi
  with_pkg_config "$prefix"
  with_python "$prefix"
}

with_python() {  # with_python PREFIX: the installed module finds the installed library by itself
  if [ "${SANITIZED:-0}" = 1 ]; then return; fi  # see Python.Module
  with_arrays_library "$1"
  actual=$(env -u TAVREL8_MATH_LIBRARY -u LD_LIBRARY_PATH PYTHONPATH="$1/$PYTHON_MODULE_DIR" "$PYTHON" -c '
import tavrel8_math as t
print(t.library_path())
print(t.check_abs(1.23456789, 1.2345, 0.0001).passed, repr(t.check_percent(10, 5, 5.1, 1.5).deviation_text))') ||
    fail "the installed Python module failed"
  expected_python="$1/$libdir/libtavrel8_math.so.1
True '    1.0'"
  [ "$actual" = "$expected_python" ] || fail "the installed Python module printed '$actual', not '$expected_python'"
  with_pytest_plugin "$1"
}

with_pytest_plugin() {  # with_pytest_plugin PREFIX: pytest loads the installed plugin by its entry point
  # The plugin's own tests, under the distribution's pytest, from the work
  # folder, where only the installed package is to be found.
  (cd "$work" && env -u TAVREL8_MATH_LIBRARY -u LD_LIBRARY_PATH PYTHONPATH="$1/$PYTHON_MODULE_DIR" \
    PYTHONDONTWRITEBYTECODE=1 TAVREL8_MATH_PLUGIN_INSTALLED=1 \
    "$DISTRIBUTION_PYTHON" -m pytest -p no:cacheprovider -q --rootdir "$work" \
    "$source/python/tests/test_pytest_plugin.py") >>"$work/pytest-plugin.log" 2>&1 ||
    { cat "$work/pytest-plugin.log" >&2; fail "the installed pytest plugin failed its tests"; }
}

with_arrays_library() {  # with_arrays_library PREFIX: the installed companion loads alone and checks an array
  arrays=$1/$libdir/libtavrel8_math_arrays.so.1
  [ "$(readlink "$arrays")" = libtavrel8_math_arrays.so.1.0.0 ] || fail "no link libtavrel8_math_arrays.so.1"
  [ ! -e "$1/$libdir/libtavrel8_math_arrays.so" ] || fail "the companion has a link for linkers, which nothing links"
  # Loaded first and by itself, it finds the library installed beside it.
  actual=$(env -u LD_LIBRARY_PATH "$PYTHON" -c '
import ctypes, sys
arrays = ctypes.CDLL(sys.argv[1])
double, count = ctypes.c_double, ctypes.c_int64
shape, step, repeat = (count * 1)(3), (count * 1)(8), (count * 1)(0)
passed, deviation = (ctypes.c_uint8 * 3)(), (double * 3)()
status = arrays.tavrel8MathArrays_checkAbs(1, shape, (double * 3)(1.23456789, 1.2346, 2), step, (double * 1)(1.2345),
                                           repeat, (double * 1)(0.0001), repeat, passed, deviation)
print(status, list(passed), repr(deviation[0]))' "$arrays") || fail "the installed companion does not load"
  expected_arrays='0 [1, 1, 0] 6.800000000017903e-05'
  [ "$actual" = "$expected_arrays" ] || fail "the installed companion printed '$actual', not '$expected_arrays'"
}

check_python_in_zip() {  # check_python_in_zip ROOT: the module's path to the DLL resolves inside the tree
  package=$1/python/tavrel8_math
  [ -f "$package/_installed_library.py" ] || fail "the .zip's Python module has no _installed_library.py"
  # The metadata beside the package, by which pytest finds the module's plugin.
  plugin=$(PYTHONPATH="$1/python" "$PYTHON" -c '
import importlib.metadata
print(*(entry.value for entry in importlib.metadata.entry_points(group="pytest11") if entry.name == "tavrel8_math"))
') || fail "the .zip's Python metadata cannot be read"
  [ "$plugin" = tavrel8_math.pytest_plugin ] || fail "the .zip's Python module has no pytest plugin entry point"
  # The host's Python, with the module's own reasoning, as Windows would resolve it.
  resolved=$(PYTHONPATH="$1/python" "$PYTHON" -c '
import sys
from tavrel8_math import _loader
print(_loader.candidates({}, sys.argv[1], "win32", lambda name: None, installed=_loader.installed_relative_path())[0][1])
' "$package") || fail "the .zip's Python module does not import"
  [ "$resolved" = "$1/bin/tavrel8_math.dll" ] || fail "the .zip's Python module looks for '$resolved'"
}

rm -rf "$work"
mkdir -p "$work"
case $mode in
  install)
    run_logged "$work/install.log" cmake --install "$build" --prefix "$work/prefix"
    check_installed_tree "$work/prefix"
    ;;
  deb)
    run_logged "$work/cpack.log" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
    deb=$(ls "$work"/package/*.deb)
    [ "$(dpkg-deb -f "$deb" Package)" = tavrel8-math ] || fail "the package is not named tavrel8-math"
    dpkg-deb -f "$deb" Depends | grep -q libc6 || fail "the package depends on nothing"
    dpkg-deb -x "$deb" "$work/root"
    grep -q '^License: Expat' "$work/root/usr/share/doc/tavrel8-math/copyright" ||
      fail "the package has no copyright file with the licence"
    check_installed_tree "$work/root/usr"
    ;;
  subdirectory)
    with_cmake subdirectory "-DTAVREL8_CONSUMER_SOURCE_DIR=$source"
    ;;
  zip)
    run_logged "$work/cpack.log" cpack -G ZIP --config "$build/CPackConfig.cmake" -B "$work/package"
    (cd "$work" && cmake -E tar xf package/*.zip)
    root=$(echo "$work"/tavrel8_math-*)
    for file in bin/tavrel8_math.dll bin/tavrel8_math_arrays.dll bin/tavrel8-check.exe lib/libtavrel8_math.dll.a \
      lib/tavrel8_math.lib lib/tavrel8_math.def include/tavrel8_math.h LICENSE; do
      [ -f "$root/$file" ] || fail "the .zip has no $file"
    done
    [ ! -e "$root/lib/libtavrel8_math_arrays.dll.a" ] || fail "the .zip has an import library of the companion"
    check_python_in_zip "$root"
    dll=$root/bin/tavrel8_math.dll
    program_suffix=.exe
    with_cmake find-package "-DCMAKE_TOOLCHAIN_FILE=$TOOLCHAIN" "-Dtavrel8_math_DIR=$root/lib/cmake/tavrel8_math"
    ;;
  *) fail "unknown mode" ;;
esac
echo "$mode: the consumer built and ran"
