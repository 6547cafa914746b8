#!/usr/bin/env bash
# The set-up's build step on a tiny project of its own: a source that does not
# compile must stop ./run and ./test with the compiler's error shown, and a
# failed configure must be run again next time instead of leaving a build
# folder that builds nothing.
set -u
SETUP="$1"
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

# Runs the set-up's build step on the project in $work/src into $work/build.
build() {
    (
        set -euo pipefail
        # shellcheck disable=SC1090
        source "$SETUP"
        ROOT="$work/src"
        BUILD="$work/build"
        RAYLIB_CMAKE_ARGS=()
        build_project
    ) >"$work/out.txt" 2>&1
}

mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'CM'
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
add_executable(probe probe.cpp)
CM
echo 'int main() { return 0; }' >"$work/src/probe.cpp"

build; rc=$?
check "a good project builds (got $rc)" test "$rc" -eq 0
check "the program was built" test -x "$work/build/probe"

echo 'int main() { return undeclared_name; }' >"$work/src/probe.cpp"
build; rc=$?
check "a source that does not compile fails the step (got $rc)" test "$rc" -ne 0
check "the compiler's error is shown" grep -q "undeclared_name" "$work/out.txt"
check "the failure is named" grep -q "the build failed" "$work/out.txt"

# A configure that fails, then one that works: the second run configures again.
rm -rf "$work/build"
echo 'int main() { return 0; }' >"$work/src/probe.cpp"
cp "$work/src/CMakeLists.txt" "$work/good.cmake"
echo 'message(FATAL_ERROR "probe: configure refused")' >>"$work/src/CMakeLists.txt"
build; rc=$?
check "a failed configure fails the step (got $rc)" test "$rc" -ne 0
check "the configure error is shown" grep -q "probe: configure refused" "$work/out.txt"
cp "$work/good.cmake" "$work/src/CMakeLists.txt"
build; rc=$?
check "after a failed configure the next run configures and builds (got $rc)" test "$rc" -eq 0
check "the program was built after the retry" test -x "$work/build/probe"

exit $fail
