#!/usr/bin/env bash
# tools/render-farm.sh: its plan follows the size and the costs given; and with GNU parallel on
# this machine, at two sizes, the pieces, rendered two at a time and joined, are one run's render frame for frame (digests, and the pictures of a
# lossless encoding) and sample for sample, and the final video's streams are as long as it.
set -euo pipefail
pelmit=$1
farm=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*" >&2; exit 1; }
frames() { ffmpeg -nostdin -v error -i "$1" -f framemd5 - | grep -v '^#' | awk '{print $6}'; }

# The plan's ranges follow the size: at 2880 x 2160, where its table was measured, the plan's
# costliest range (counted from the table's columns for that size) is cheaper than that of
# the plan for 1024 x 768, and near the mean.
plan_at() {
  "$farm" plan --pelmit "$pelmit" --seed 7 --size "$1" --ranges 8 "$work/plan-$1" 2>/dev/null
}
plan_at 1024x768
plan_at 2880x2160
# The costliest range of RANGES, and the mean, at 2880 x 2160: each act's frames and seek
# spread over its ticks.
costs_2880() {
  awk 'FNR == NR { if ($1 ~ /^[0-9]+-[0-9]+$/) { split($1, t, "-")
                     for (k = t[1]; k <= t[2]; ++k) {
                       frame[k] = $(NF - 4) * $(NF - 2) / (t[2] - t[1] + 1)
                       seek[k + 1] = $(NF - 4) * $NF / (t[2] - t[1] + 1) } }
                   next }
       { c = 0; for (k = 1; k <= $1; ++k) c += seek[k]; for (k = $1; k < $2; ++k) c += frame[k]
         if (c > most) most = c; sum += c }
       END { printf "%.0f %.0f\n", most, sum / FNR }' "$work/plan-2880x2160/costs.txt" "$1"
}
read -r large large_mean < <(costs_2880 "$work/plan-2880x2160/ranges.txt")
read -r small _ < <(costs_2880 "$work/plan-1024x768/ranges.txt")
((large < small)) || fail "at 2880x2160 its own plan's costliest range costs $large, the plan for 1024x768's $small"
((large * 100 <= large_mean * 105)) || fail "the costliest range costs $large, the mean $large_mean"
# The ranges cover the show once, in order.
awk 'NR == 1 && $1 != 0 || NR > 1 && $1 != last || $2 <= $1 { exit 1 } { last = $2 }
     END { if (last != 295 || NR != 8) exit 1 }' "$work/plan-2880x2160/ranges.txt" ||
  fail "the ranges do not cover the show: $(tr '\n' ' ' <"$work/plan-2880x2160/ranges.txt")"
# A benchmark's table: ticks 10-19 cost three times as much as 0-9, and seeks nothing, so
# the best of two ranges over 0-20 cuts at 13 (10 + 9 before, 21 after).
printf '%s\n' '0-9 cheap 10 10.0 0 0 0 0' '10-19 dear 30 10.0 0 0 0 0' >"$work/bench.txt"
"$farm" plan --pelmit "$pelmit" --seed 7 --until 20 --ranges 2 --costs "$work/bench.txt" \
  --seek-share 0 "$work/plan-bench" 2>/dev/null
[[ $(tr '\n' ' ' <"$work/plan-bench/ranges.txt") == "0 13 13 20 " ]] ||
  fail "a benchmark's costs cut at $(tr '\n' ' ' <"$work/plan-bench/ranges.txt")"
if "$farm" plan --size 1920 "$work/plan-bad" 2>"$work/bad.txt" ||
   ! grep -q "^render-farm: --size: '1920' is not WIDTHxHEIGHT" "$work/bad.txt"; then
  fail "a size without its height: $(cat "$work/bad.txt")"
fi

for size in 160x120 320x240; do
  one="$work/one-$size"
  mkdir -p "$one"
  common=(--seed 7 --size "$size" --until 6)
  "$pelmit" "${common[@]}" --no-audio --video-quality 0 --record "$one/video.mp4" \
    --frame-digests "$one/digests.txt" 2>/dev/null
  "$pelmit" "${common[@]}" --record "$one/music.wav" 2>/dev/null
  # The work folder named relative to where the script runs, as a user names it.
  (cd "$work" && "$farm" run -j 2 --pelmit "$pelmit" "${common[@]}" --ranges 3 --quality 0 \
    "farm-$size" "farm-$size.mp4" 2>"farm-$size.log") ||
    { cat "$work/farm-$size.log" >&2; fail "$size: the farm failed"; }
  pieces=$(ls "$work/farm-$size"/piece*.mp4 | wc -l)
  [[ $pieces == 3 ]] || fail "$size: $pieces pieces, not 3"
  cmp -s "$one/digests.txt" "$work/farm-$size/digests.txt" || fail "$size: the digests differ"
  [[ $(wc -l <"$one/digests.txt") -gt 300 ]] || fail "$size: too few frames"
  [[ "$(frames "$one/video.mp4")" == "$(frames "$work/farm-$size/video.mp4")" ]] ||
    fail "$size: the joined pictures differ"
  cmp -s <(sox "$one/music.wav" -t s16 -) <(sox "$work/farm-$size/music.wav" -t s16 -) ||
    fail "$size: the music differs"
  durations=$(ffprobe -v error -show_entries stream=duration -of csv=p=0 "$work/farm-$size.mp4")
  awk -v d="$durations" 'BEGIN { n = split(d, s, "\n"); if (n != 2) exit 1
                          if (s[1] - s[2] > 1 / 60 || s[2] - s[1] > 1 / 60 || s[1] < 5.9) exit 1 }' ||
    fail "$size: the final streams last $durations"
  echo "$size: 3 pieces join into the one run's $(wc -l <"$one/digests.txt") frames and its music"
done
