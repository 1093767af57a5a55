#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/install-deps.sh"
# The Windows program's cross compiler and Wine, for its tests (tests/windows).
"$here/tools/install-deps.sh" --windows
build="$here/build-test"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DINTRO_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# Mesa and SDL keep a few allocations for the process lifetime; leaks in our own code
# are still reported through the suppressions file.
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_odr_violation=0}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# A failed test runs once more: on two cores the leak checker's own tracer thread now and then
# crashes ("Tracer caught signal 11") while stopping the rasteriser's threads at a test program's
# exit, after every check of the test has passed. A fault that shows every time still fails.
cd "$build" && ctest --output-on-failure --repeat until-pass:2 -j"$(nproc)" "$@"
