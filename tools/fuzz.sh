#!/usr/bin/env bash
# Fuzzes every loader of outside bytes or text: builds the targets with clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz, then runs each for SECONDS
# (default 60) in turn, seeded with the real assets and the regression cases. What the
# fuzzer learns stays in build-fuzz/corpus/<target>; a crashing, leaking, hanging or
# over-allocating input is kept in build-fuzz/crashes/<target>/ and the script fails.
# With --runs, each target runs for that many executions instead, however long it takes (a
# run that may be paused, or shares the machine, still gets its full count).
#   tools/fuzz.sh [SECONDS] [TARGET...]
#   tools/fuzz.sh --runs EXECUTIONS [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --runs ]; then
  budget=(-runs="${2:?--runs needs a number of executions}")
  shift 2
else
  budget=(-max_total_time="${1:-60}")
  shift || true
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene record picture model module font_ranges)
build="$here/build-fuzz"
cases="$here/tests/fuzz/cases"
seeds="$here/tests/fuzz/seeds"

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DINTRO_SANITIZE=ON -DINTRO_FUZZ=ON -DINTRO_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$build" -j2 --target "${targets[@]/#/fuzz_}"

# Where each target's seeds are, besides its regression cases.
seeds_of() {
  case "$1" in
    scene) echo "$here/scene/mainform.scene $seeds/scene" ;;
    picture) echo "$here/assets/pictures" ;;
    model) echo "$here/assets/model $seeds/model" ;;
    module) echo "$here/assets/music" ;;
    *) echo "$seeds/$1" ;;
  esac
}

# The longest input made. The shipped model, tunes, pictures and description are large and
# slow to read whole; mutations of their first parts and of the smaller seeds (one object of the
# model, each object of the description) reach the same code many times faster.
max_len_of() {
  case "$1" in
    scene) echo 4096 ;;
    picture) echo 20000 ;;
    model) echo 8192 ;;
    module) echo 16384 ;;
    *) echo 0 ;;
  esac
}

export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_odr_violation=0}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen
failed=0
printf '%-12s %12s %10s  %s\n' target executions "exec/s" result
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  dict=()
  [ -f "$here/tests/fuzz/dict/$target.dict" ] && dict=(-dict="$here/tests/fuzz/dict/$target.dict")
  # A seed given as a file (the scene) is copied in: libFuzzer reads folders only.
  seed_dirs=()
  for seed in $(seeds_of "$target"); do
    if [ -f "$seed" ]; then cp "$seed" "$corpus/"; else seed_dirs+=("$seed"); fi
  done
  status=0
  "$build/tests/fuzz/fuzz_$target" "${budget[@]}" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$(max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "${dict[@]}" "$corpus" "${seed_dirs[@]}" "$cases/$target" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  if [ "$status" -eq 0 ]; then
    result=clean
  else
    result="FAILED (status $status; see $log, input in $crashes)"
    failed=1
  fi
  printf '%-12s %12s %10s  %s\n' "$target" "${runs:-?}" "${speed:-?}" "$result"
done
exit "$failed"
