#!/bin/sh
# Usage: consumer_test.sh MODE SOURCE_DIR BUILD_DIR LIBDIR WORK_DIR
# Builds the consumer project in consumer/ against the library built in
# BUILD_DIR, as a user would, and runs it. MODE is one of
#   install       cmake --install into a fresh prefix; the consumer finds it
#                 with find_package and, compiled by hand, with pkg-config,
#                 linking the shared library and the static one; and, into a
#                 DESTDIR, the install at the configured prefix and at /usr
#                 puts the Python module where INSTALL_PYTHON searches
#   deb           the Debian packages, built with dpkg-buildpackage from a
#                 clean copy of SOURCE_DIR's files that git tracks, passed by
#                 lintian, their files and relations checked, installed with
#                 dpkg (as root), used as above from /usr with no variable
#                 set, and purged, leaving nothing behind; the packages
#                 installed already, it refuses to run rather than replace
#                 them, and whatever fails, it purges what it installed;
#                 before, cmake --install at the build's own prefix (for
#                 real: it refuses to overwrite a file) and Debian's Python
#                 imports the module with no variable set, then the files
#                 and the folders it made are removed. LIBDIR is the
#                 build's; the packages' is the multiarch folder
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
# interpreter and PYTHON_MODULE_DIR where the module is installed under a
# fresh prefix; INSTALL_PYTHON is the Python the install chose the module's
# folder for, empty when the build names the folder itself; and
# DISTRIBUTION_PYTHON the distribution's Python, whose pytest runs the
# installed pytest plugin's tests. The installed module runs with no
# variable set: it finds the library by the path its install wrote into it.
# The companion of the array checks lies beside the library and loads on its
# own; in the Debian package it is the module's own.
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
  # --static: all that a wholly static program needs besides the library.
  flags=$(PKG_CONFIG_LIBDIR="$1/$libdir/pkgconfig" pkg-config --cflags --static --libs tavrel8_math) ||
    fail "pkg-config --static does not know tavrel8_math"
  if [ "${SANITIZED:-0}" != 1 ]; then
    # shellcheck disable=SC2086
    run_logged "$work/pkg-config.log" ${CC:-cc} ${CFLAGS:-} -static -o "$work/pkg-config-static" \
      "$consumer/consumer.c" $flags ${LDFLAGS:-}
    expect_output "$work/pkg-config-static"
    links_statically "$work/pkg-config-static"
  fi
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
  # A sanitizer build's objects need its run-time, which only its own flags link.
  if [ "${SANITIZED:-0}" != 1 ]; then
    with_cmake find-package-static "-DCMAKE_PREFIX_PATH=$prefix" -DTAVREL8_CONSUMER_STATIC=ON
    links_statically "$work/find-package-static/consumer"
  fi
  with_pkg_config "$prefix"
  with_python "$prefix"
}

links_statically() {  # links_statically PROGRAM: the library is inside it, not loaded
  if readelf -d "$1" | grep -q 'NEEDED.*libtavrel8_math'; then fail "$1 loads the shared library"; fi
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

check_python_folders() {  # the install at the configured prefix and at /usr: where INSTALL_PYTHON looks
  [ -n "${INSTALL_PYTHON:-}" ] || return 0
  search_path=$("$INSTALL_PYTHON" -c 'import sys; print("\n".join(sys.path))') || fail "$INSTALL_PYTHON does not run"
  configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  for prefix in "$configured" /usr; do
    root=$work/destdir$(echo "$prefix" | tr / _)
    run_logged "$work/destdir.log" env DESTDIR="$root" cmake --install "$build" --prefix "$prefix"
    module=$(cd "$root" && find . -path '*/tavrel8_math/__init__.py' | sed 's|^\.||')
    folder=${module%/tavrel8_math/__init__.py}
    printf '%s\n' "$search_path" | grep -qx "$folder" ||
      fail "the install at $prefix put the module into '$folder', where $INSTALL_PYTHON does not look"
  done
  # Where Debian's own packages put theirs, when this Python is Debian's.
  if printf '%s\n' "$search_path" | grep -qx /usr/lib/python3/dist-packages; then
    [ "$folder" = /usr/lib/python3/dist-packages ] || fail "the install at /usr put the module into $folder"
  fi
}

debian_packages="libtavrel8-math1 libtavrel8-math-dev tavrel8-check python3-tavrel8-math"
installed_packages=""

purge_packages() {  # on any exit: purges what this test installed
  if [ -n "$installed_packages" ]; then
    # shellcheck disable=SC2086
    dpkg --purge $installed_packages >>"$work/purge.log" 2>&1 || cat "$work/purge.log" >&2
    installed_packages=""
  fi
}

package_state() {  # package_state PACKAGE: dpkg's status, empty when dpkg never heard of it
  dpkg-query -W -f '${db:Status-Abbrev}' "$1" 2>/dev/null | tr -d ' ' || true
}

build_debian_packages() {  # into $work, from a copy of the files git tracks
  for tool in dpkg-buildpackage dh dh_python3 lintian git; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-dependencies --for-tests)"
  done
  mkdir "$work/source"
  # The files as they are in the work tree, also those changed and not yet
  # committed; none that git ignores or does not know (build folders).
  git -C "$source" ls-files -z | tar -C "$source" --null --ignore-failed-read -T - -cf - |
    tar -C "$work/source" -xf - || fail "cannot copy the source tree"
  [ "$(cd "$work/source" && dpkg-parsechangelog -S Version)" = "$VERSION" ] ||
    fail "debian/changelog's version is not the project's $VERSION"
  # The build's own settings, not those of the test's build.
  (cd "$work/source" && env -u CC -u CFLAGS -u LDFLAGS -u MAKEFLAGS -u MFLAGS \
    dpkg-buildpackage -us -uc -b) >"$work/dpkg-buildpackage.log" 2>&1 ||
    { tail -n 40 "$work/dpkg-buildpackage.log" >&2; fail "dpkg-buildpackage failed"; }
  changes=$work/tavrel8-math_${VERSION}_$(dpkg --print-architecture).changes
  [ -f "$changes" ] || fail "no $changes"
  lintian --fail-on error,warning "$changes" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
  lintian --pedantic --display-info --fail-on none "$changes" >"$work/lintian-pedantic.log" 2>&1 || true
  echo "lintian --pedantic --display-info:"
  grep -v 'running with root privileges' "$work/lintian-pedantic.log" || echo "  (nothing)"
}

deb_of() { echo "$work/$1_${VERSION}_$(dpkg --print-architecture).deb"; }

files_of() {  # files_of DEB: every file and link it holds, one a line, sorted
  dpkg-deb -c "$1" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort
}

expect_files() {  # expect_files PACKAGE FILE...: the package holds exactly these, and Python metadata
  deb=$(deb_of "$1")
  shift
  files_of "$deb" | grep -v '^/usr/lib/python3/dist-packages/tavrel8_math-[^/]*\.dist-info/' >"$work/actual-files"
  printf '%s\n' "$@" | sort >"$work/expected-files"
  diff -u "$work/expected-files" "$work/actual-files" >&2 || fail "$(basename "$deb") holds other files than these"
}

expect_field() {  # expect_field PACKAGE FIELD PATTERN: the field matches the extended regular expression
  value=$(dpkg-deb -f "$(deb_of "$1")" "$2")
  printf '%s\n' "$value" | grep -Eq "$3" || fail "$1's $2 is '$value', not matching '$3'"
}

check_package_contents() {
  triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  lib=/usr/lib/$triplet
  modules=/usr/lib/python3/dist-packages/tavrel8_math
  doc() { echo "/usr/share/doc/$1/changelog.gz /usr/share/doc/$1/copyright"; }
  # shellcheck disable=SC2046
  expect_files libtavrel8-math1 "$lib/libtavrel8_math.so.1" "$lib/libtavrel8_math.so.$VERSION" $(doc libtavrel8-math1)
  # shellcheck disable=SC2046
  expect_files libtavrel8-math-dev /usr/include/tavrel8_math.h "$lib/libtavrel8_math.so" "$lib/libtavrel8_math.a" \
    "$lib/pkgconfig/tavrel8_math.pc" "$lib/cmake/tavrel8_math/tavrel8_mathConfig.cmake" \
    "$lib/cmake/tavrel8_math/tavrel8_mathConfigVersion.cmake" "$lib/cmake/tavrel8_math/tavrel8_mathTargets.cmake" \
    "$lib/cmake/tavrel8_math/tavrel8_mathTargets-none.cmake" $(doc libtavrel8-math-dev)
  # shellcheck disable=SC2046
  expect_files tavrel8-check /usr/bin/tavrel8-check /usr/share/man/man1/tavrel8-check.1.gz $(doc tavrel8-check)
  # The module's files as the source tree has them, the path to the library
  # the install wrote, and the companion as the module's private library.
  # shellcheck disable=SC2046
  expect_files python3-tavrel8-math \
    $(cd "$source/python" && find tavrel8_math -name __pycache__ -prune -o -type f -print | sed 's|^|/usr/lib/python3/dist-packages/|') \
    "$modules/_installed_library.py" "$modules/libtavrel8_math_arrays.so.1" \
    "$modules/libtavrel8_math_arrays.so.$VERSION" $(doc python3-tavrel8-math)

  expect_field libtavrel8-math1 Depends '(^|, )libc6 '
  expect_field libtavrel8-math1 Multi-Arch '^same$'
  expect_field libtavrel8-math-dev Depends "^libtavrel8-math1 \(= $VERSION\)$"
  expect_field tavrel8-check Depends '(^|, )libtavrel8-math1 \(>= [0-9.]+\)(,|$)'
  expect_field python3-tavrel8-math Depends "(^|, )libtavrel8-math1 \(= $VERSION\)(,|$)"
  expect_field python3-tavrel8-math Depends '(^|, )python3(:any)?( |,|$)'
  expect_field python3-tavrel8-math Recommends '(^|, )python3-numpy(,|$)'
  # Packages built against the library depend on the version that brought
  # each export; the loader's cache is renewed by a trigger, for the
  # library's package alone.
  for export in tavrel8Math_povCheckValueAbs tavrel8Math_povCheckValueProc; do
    dpkg-deb -I "$(deb_of libtavrel8-math1)" symbols | grep -q "^ $export@Base " ||
      fail "the symbols file does not list $export"
  done
  dpkg-deb -I "$(deb_of libtavrel8-math1)" triggers | grep -qx 'activate-noawait ldconfig' ||
    fail "libtavrel8-math1 does not renew the loader's cache"
  if dpkg-deb -I "$(deb_of python3-tavrel8-math)" triggers >/dev/null 2>&1; then
    fail "python3-tavrel8-math renews the loader's cache for its private library"
  fi
  # The copyright file's licence is LICENSE's, word for word.
  "$PYTHON" - "$source/LICENSE" "$work/source/debian/copyright" <<'CHECK' || fail "debian/copyright's licence is not LICENSE"
import sys
licence = open(sys.argv[1], encoding="utf-8").read().split("\n\n", 2)[2].strip()
paragraph = open(sys.argv[2], encoding="utf-8").read().strip().split("\n\n")[-1].split("\n")
assert paragraph[0] == "License: Expat", paragraph[0]
sys.exit(0 if "\n".join("" if line == " ." else line[1:] for line in paragraph[1:]) == licence else 1)
CHECK
}

use_installed_packages() {  # from /usr, with no variable naming a path
  lib=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  # With /usr merged, the cache names /lib for /usr/lib.
  ldconfig -p | grep -Eq "libtavrel8_math\.so\.1 .*=> (/usr)?${lib#/usr}/libtavrel8_math\.so\.1$" ||
    fail "the loader's cache does not have the library"
  [ "$(pkg-config --variable=pcfiledir tavrel8_math)" = "$lib/pkgconfig" ] || fail "pkg-config takes another tavrel8_math"
  cflags=$(PKG_CONFIG_ALLOW_SYSTEM_CFLAGS=1 pkg-config --cflags tavrel8_math | sed 's/ *$//')
  [ "$cflags" = "-I/usr/include" ] || fail "pkg-config --cflags gives '$cflags'"
  # shellcheck disable=SC2046
  run_logged "$work/pkg-config.log" cc -o "$work/pkg-config-consumer" "$consumer/consumer.c" \
    $(pkg-config --cflags --libs tavrel8_math)
  expect_output "$work/pkg-config-consumer"
  # shellcheck disable=SC2046
  run_logged "$work/pkg-config.log" cc -static -o "$work/pkg-config-static" "$consumer/consumer.c" \
    $(pkg-config --cflags --static --libs tavrel8_math)
  expect_output "$work/pkg-config-static"
  links_statically "$work/pkg-config-static"
  for linking in shared static; do
    with_cmake "find-package-$linking" "-DTAVREL8_CONSUMER_STATIC=$([ $linking = static ] && echo ON || echo OFF)"
    grep -q "tavrel8_math package: $lib/cmake/tavrel8_math$" "$work/find-package-$linking.log" ||
      fail "find_package took another tavrel8_math"
  done
  links_statically "$work/find-package-static/consumer"

  [ "$(command -v tavrel8-check)" = /usr/bin/tavrel8-check ] || fail "tavrel8-check is not /usr/bin's"
  tavrel8-check --version | grep -q "$VERSION" || fail "tavrel8-check --version does not say $VERSION"
  [ "$(man -w tavrel8-check)" = /usr/share/man/man1/tavrel8-check.1.gz ] || fail "man does not find tavrel8-check(1)"

  # Debian's own Python, with nothing in its environment, from a folder far
  # from the source tree: a value and an array of three.
  actual=$(cd "$work" && env -i PATH=/usr/bin:/bin /usr/bin/python3 -c '
import numpy, tavrel8_math as t
from tavrel8_math import _native
print(t.__file__)
print(t.library_path())
print(t.check_abs(1.23456789, 1.2345, 0.0001).passed, repr(t.check_percent(10, 5, 5.1, 1.5).deviation_text))
result = t.check_abs(numpy.array([1.23456789, 1.2346, 2.0]), 1.2345, 0.0001)
print(result.passed.tolist(), repr(float(result.deviation[0])))
print(_native.companion().path)') || fail "the packaged Python module failed"
  modules=/usr/lib/python3/dist-packages/tavrel8_math
  expected_python="$modules/__init__.py
$lib/libtavrel8_math.so.1
True '    1.0'
[True, True, False] 6.800000000017903e-05
$modules/libtavrel8_math_arrays.so.1"
  [ "$actual" = "$expected_python" ] || fail "the packaged Python module printed '$actual', not '$expected_python'"
  # Debian's pytest loads the packaged plugin by its entry point.
  (cd "$work" && env -i PATH=/usr/bin:/bin PYTHONDONTWRITEBYTECODE=1 TAVREL8_MATH_PLUGIN_INSTALLED=1 \
    /usr/bin/python3 -m pytest -p no:cacheprovider -q --rootdir "$work" \
    "$source/python/tests/test_pytest_plugin.py") >>"$work/pytest-plugin.log" 2>&1 ||
    { cat "$work/pytest-plugin.log" >&2; fail "the packaged pytest plugin failed its tests"; }
}

prefix_files=""

remove_prefix_install() {  # on any exit: removes what the install at the configured prefix wrote
  if [ -n "$prefix_files" ]; then
    while read -r file; do rm -f "$file"; done <"$prefix_files"
    # The folders it made, deepest first, with what Python wrote into them.
    while read -r folder; do
      rm -rf "$folder/__pycache__"
      rmdir "$folder" 2>/dev/null || true
    done <"$work/new-prefix-folders"
    prefix_files=""
  fi
}

use_configured_prefix_install() {  # cmake --install at the build's own prefix: Debian's Python takes the module
  prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
  # What it writes, seen in a DESTDIR first: none of it may be there already.
  run_logged "$work/prefix.log" env DESTDIR="$work/preview" cmake --install "$build"
  (cd "$work/preview" && find . ! -type d | sed 's|^\.||') >"$work/prefix-files"
  while read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then fail "$file is on this machine already: this test does not replace it"; fi
  done <"$work/prefix-files"
  (cd "$work/preview" && find . -type d | sed 's|^\.||' | sort -r) | while read -r folder; do
    [ -z "$folder" ] || [ -d "$folder" ] || echo "$folder"
  done >"$work/new-prefix-folders"
  prefix_files=$work/prefix-files
  run_logged "$work/prefix.log" cmake --install "$build"
  module=$(grep '/tavrel8_math/__init__\.py$' "$prefix_files")
  actual=$(cd "$work" && env -i PATH=/usr/bin:/bin /usr/bin/python3 -c '
import tavrel8_math as t
print(t.__file__)
print(t.library_path())
print(t.check_abs(1.23456789, 1.2345, 0.0001).passed)') || fail "Debian's Python does not import the module installed at $prefix"
  expected_python="$module
$prefix/$libdir/libtavrel8_math.so.1
True"
  [ "$actual" = "$expected_python" ] || fail "the module installed at $prefix printed '$actual', not '$expected_python'"
  remove_prefix_install
  while read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then fail "$file is left after the install was taken away"; fi
  done <"$work/prefix-files"
}

check_debian_packages() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "deb: installing the packages needs root; not run" >&2
    exit 77
  fi
  for package in $debian_packages; do
    case $(package_state "$package") in
      "" | ?n) ;;  # not installed, or never was
      *) fail "$package is on this machine already ($(package_state "$package")); purge it first: this test does not replace it" ;;
    esac
  done
  trap 'purge_packages; remove_prefix_install' EXIT
  trap 'exit 1' HUP INT TERM
  use_configured_prefix_install
  build_debian_packages
  check_package_contents
  installed_packages=$debian_packages
  # shellcheck disable=SC2046
  run_logged "$work/dpkg.log" dpkg -i $(for package in $debian_packages; do deb_of "$package"; done)
  use_installed_packages
  purge_packages
  for package in $debian_packages; do
    case $(package_state "$package") in "" | ?n) ;; *) fail "$package is not purged" ;; esac
    files_of "$(deb_of "$package")" >>"$work/packaged-files"
  done
  while read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then fail "$file is left after the purge"; fi
  done <"$work/packaged-files"
  for folder in /usr/lib/python3/dist-packages/tavrel8_math "$lib/cmake/tavrel8_math" /usr/share/doc/libtavrel8-math1; do
    [ ! -e "$folder" ] || fail "$folder is left after the purge"
  done
  if ldconfig -p | grep -q libtavrel8_math; then fail "the loader's cache still has the library"; fi
}

rm -rf "$work"
mkdir -p "$work"
case $mode in
  install)
    run_logged "$work/install.log" cmake --install "$build" --prefix "$work/prefix"
    check_installed_tree "$work/prefix"
    check_python_folders
    ;;
  deb)
    check_debian_packages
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
