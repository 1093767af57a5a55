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
# The runtime's own record of a thread's dynamic thread-local blocks (the driver's, loaded at run
# time) guesses at an old dynamic linker's layout: a block that starts one allocator header into
# a page is taken to have that linker's header before it, and the leak checker then scans the
# wild range read from there and crashes ("Tracer caught signal 11"). Where the driver's blocks
# land depends on the test and on the number of rasteriser threads, so on two cores some tests
# failed this way every time. Without the record the checker still reaches what those blocks
# hold (tests/leak_check checks both).
export ASAN_OPTIONS="intercept_tls_get_addr=0:${ASAN_OPTIONS:-detect_odr_violation=0}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@"
