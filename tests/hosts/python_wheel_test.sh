#!/bin/sh
# Usage: python_wheel_test.sh SOURCE_DIR LIBRARY WORK_DIR
# The Python module as a pip user has it: builds the wheel with LIBRARY and
# the companion library for arrays beside it (scripts/build-python-wheel),
# installs it into a fresh venv of PYTHON (the distribution's Python, whose
# pytest, numpy, pandas, dask and distributed the venv sees), and runs there
# the module's tests, the array tests among them (the Dask cluster's workers
# too find the libraries in the installed package), and python_user_test.py
# under pytest, with no variable telling the module where its libraries are;
# pytest loads the module's plugin by the wheel's entry point
# (TAVREL8_MATH_PLUGIN_INSTALLED makes test_pytest_plugin.py insist on it).
# A missing numpy, pandas, dask or distributed fails the array tests rather
# than skipping them.
set -eu
source=$1
library=$2
work=$3
python=${PYTHON:?PYTHON names the interpreter}

fail() {
  echo "wheel: $*" >&2
  exit 1
}

run_logged() {  # run_logged COMMAND...: quiet unless it fails
  "$@" >>"$work/wheel.log" 2>&1 || { cat "$work/wheel.log" >&2; fail "$* failed"; }
}

[ -x "$python" ] || fail "no Python at $python"
rm -rf "$work"
mkdir -p "$work"
run_logged env PYTHON="$python" "$source/scripts/build-python-wheel" "$library" "$work/dist"
platform=$("$python" -c 'import sysconfig; print(sysconfig.get_platform().replace("-", "_").replace(".", "_"))')
version=$(sed -n 's/^__version__ = "\(.*\)"$/\1/p' "$source/python/tavrel8_math/__init__.py")
wheel=$work/dist/tavrel8_math-$version-py3-none-$platform.whl
[ -f "$wheel" ] || fail "no $wheel; built: $(ls "$work/dist")"

run_logged "$python" -m venv --system-site-packages "$work/venv"
run_logged "$work/venv/bin/python" -m pip install --no-index --no-build-isolation "$wheel"
# From the work folder, where neither the source tree nor a library is near.
cd "$work"
env -u TAVREL8_MATH_LIBRARY -u TAVREL8_MATH_ARRAYS_LIBRARY -u LD_LIBRARY_PATH -u PYTHONPATH \
  PYTHONDONTWRITEBYTECODE=1 TAVREL8_MATH_TESTS_NEED="numpy pandas dask.dataframe distributed" \
  TAVREL8_MATH_PLUGIN_INSTALLED=1 \
  "$work/venv/bin/python" -m pytest -p pytester -p no:cacheprovider -v -rs --rootdir "$source" \
  "$source/python/tests" "$source/tests/hosts/python_user_test.py"
