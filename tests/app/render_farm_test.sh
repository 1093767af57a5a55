#!/usr/bin/env bash
# tools/render-farm.sh with GNU parallel on this machine, at two sizes: the pieces, rendered two
# at a time and joined, are one run's render frame for frame (digests, and the pictures of a
# lossless encoding) and sample for sample, and the final video's streams are as long as it.
set -euo pipefail
pelmit=$1
farm=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0
fail() { echo "FAIL: $*" >&2; exit 1; }
frames() { ffmpeg -nostdin -v error -i "$1" -f framemd5 - | grep -v '^#' | awk '{print $6}'; }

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
