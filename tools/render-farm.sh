#!/usr/bin/env bash
# Renders the show split into ranges of about equal cost, each an independent pelmit run on a
# scheduler that exists already (GNU parallel here or over ssh; the jobs file suits a Slurm job
# array as well, see docs/render-farm.md), then joins the pieces with ffmpeg and checks them.
#
#   render-farm.sh plan [options] WORK      write WORK/jobs.txt, one command per line
#   render-farm.sh join WORK OUT.mp4         check the pieces' digests, join, mux the music
#   render-farm.sh run [options] [-j N] [--sshlogin LOGINS] WORK OUT.mp4
#                                            plan, run the jobs with GNU parallel, join
# Options of plan and run:
#   --pelmit PATH   the program (default: pelmit on PATH)
#   --seed N        the show's seed (default: one chosen now; every piece needs the same)
#   --size WxH      the video's size (default 1024x768)
#   --from T, --until T   the ticks rendered, T up to U (default 0 to 295, the whole show)
#   --ranges N      how many pieces (default 8)
#   --costs FILE    `pelmit --benchmark` output at the size asked, for the per-act costs
#                   (default: a table measured at 1024 x 768)
#   --seek-share F  a seek to the show's end costs F x the whole render (default 0.04)
#   --quality Q, --preset P   the encoder's constant rate factor (default 18) and preset
# With --sshlogin, WORK must be at the same path on every machine (a shared folder), and
# pelmit installed there too.
set -euo pipefail

die() { echo "render-farm: $*" >&2; exit 2; }

# Measured with `pelmit --seed 7 --benchmark` (Release, 1024 x 768): ticks, act, frames, fps.
default_costs() {
  cat <<'TABLE'
0-24      opening picture                1499  170.4    5.11   12.71   44.71    0.2
25-39     "presents"                      900  256.9    2.85   10.37   22.09    0.1
40-69     title word, phase one          1800  133.4    6.72   15.33   25.99    0.9
70-94     phase two: the roll            1512  141.6    6.66   12.40   22.11    0.1
95-114    phase three: the zoom          1188  113.7    7.98   16.84   28.07    1.7
115-144   phase four: fountain two       1800  112.0    8.46   16.97   34.42    2.4
145-184   phase five: blur and amok      2504  183.8    5.23    8.24   16.56    0.0
185-228   phase six: spin and fire       2850  249.3    3.85    6.36   10.39    0.0
229-253   dark: the credits              1512 1143.1    0.86    1.88    4.83    0.0
254-280   the model                      1692  314.4    3.09    4.81    7.86    0.0
281-295   closing logo and torus          911  302.3    3.28    4.44   22.20    0.1
TABLE
}

# Prints the cut ticks "A B" of each range: the cost of a range is its frames' (each act's
# time spread evenly over its ticks) plus the seek to its start (linear in the start tick);
# the largest range cost is made as small as whole ticks allow.
split_ranges() {
  local from=$1 until=$2 ranges=$3 share=$4 costs=$5
  awk -v from="$from" -v until="$until" -v n="$ranges" -v share="$share" '
    $1 ~ /^[0-9]+-[0-9]+$/ && $NF ~ /^[0-9.]+$/ {
      split($1, t, "-"); a = t[1] + 0; b = t[2] + 0
      if (a == 0 && b >= 295) next  # the whole run
      frames = $(NF - 5); fps = $(NF - 4)
      if (fps <= 0) next
      for (k = a; k <= b; ++k) cost[k] = frames / fps / (b - a + 1)
    }
    END {
      total = 0
      for (k = 0; k < 296; ++k) total += cost[k]
      if (total <= 0) { print "no per-act costs found" > "/dev/stderr"; exit 1 }
      for (k = 296; k < until; ++k) cost[k] = total / 296
      seek = share * total / 295
      lo = 0; hi = 0
      for (k = from; k < until; ++k) hi += cost[k]
      hi += seek * until
      for (iter = 0; iter < 60; ++iter) {
        mid = (lo + hi) / 2
        if (count(mid) <= n) hi = mid; else lo = mid
      }
      count(hi); for (i = 0; i < used; ++i) print cut[i], cut[i + 1]
    }
    # How many ranges a largest cost of `limit` takes, greedily; the cuts in cut[].
    function count(limit,   k, c) {
      used = 0; cut[0] = from; c = seek * from
      for (k = from; k < until; ++k) {
        if (k > cut[used] && c + cost[k] > limit) { cut[++used] = k; c = seek * k }
        c += cost[k]
      }
      cut[++used] = until
      return used
    }' "$costs"
}

plan() {
  local pelmit=pelmit seed="" size=1024x768 from=0 until=295 ranges=8 costs="" share=0.04
  local quality=18 preset=ultrafast
  while (($#)); do
    case $1 in
      --pelmit) pelmit=$2; shift 2 ;;
      --seed) seed=$2; shift 2 ;;
      --size) size=$2; shift 2 ;;
      --from) from=$2; shift 2 ;;
      --until) until=$2; shift 2 ;;
      --ranges) ranges=$2; shift 2 ;;
      --costs) costs=$2; shift 2 ;;
      --seek-share) share=$2; shift 2 ;;
      --quality) quality=$2; shift 2 ;;
      --preset) preset=$2; shift 2 ;;
      -*) die "plan: unknown option $1" ;;
      *) break ;;
    esac
  done
  (($# == 1)) || die "plan: name the work folder"
  local work
  mkdir -p "$1"
  work=$(cd "$1" && pwd)
  [[ $ranges =~ ^[1-9][0-9]*$ ]] || die "--ranges: '$ranges' is not a whole number from 1"
  ((until > from)) || die "--until $until is not after --from $from"
  [[ -n $seed ]] || seed=$(( (RANDOM << 15) | RANDOM ))
  local table="$work/costs.txt"
  if [[ -n $costs ]]; then cp "$costs" "$table"; else default_costs >"$table"; fi
  split_ranges "$from" "$until" "$ranges" "$share" "$table" >"$work/ranges.txt"
  local common="--seed $seed --size $size"
  {
    # The music first: it is cheap, and the join needs it whole.
    echo "$pelmit $common $( ((from > 0)) && echo "--from $from ")--until $until --overwrite --record $work/music.wav"
    local i=0 a b
    while read -r a b; do
      printf '%s %s %s--until %s --no-audio --video-quality %s --video-preset %s --overwrite --record %s/piece%03d.mp4 --frame-digests %s/piece%03d.txt\n' \
        "$pelmit" "$common" "$( ((a > 0)) && echo "--from $a ")" "$b" "$quality" "$preset" \
        "$work" "$i" "$work" "$i"
      i=$((i + 1))
    done <"$work/ranges.txt"
  } >"$work/jobs.txt"
  echo "render-farm: $(wc -l <"$work/ranges.txt") ranges of ticks $from-$until (seed $seed):" \
       "$(tr '\n' ' ' <"$work/ranges.txt")" >&2
}

join_pieces() {
  (($# == 2)) || die "join: name the work folder and the video"
  [[ -d $1 ]] || die "join: no folder $1"
  # Absolute: the list of pieces names them relative to itself otherwise.
  local work out=$2
  work=$(cd "$1" && pwd)
  local pieces=("$work"/piece[0-9]*.mp4)
  [[ -e ${pieces[0]} ]] || die "join: no pieces in $work"
  [[ -s $work/music.wav ]] || die "join: no music in $work (music.wav)"
  # The digests of the pieces in order make one unbroken run of frames.
  local digests="$work/digests.txt"
  cat "$work"/piece[0-9]*.txt >"$digests"
  awk 'NR > 1 && $1 != last + 1 { printf "render-farm: frame %d follows frame %d (%s)\n", $1, last, FILENAME > "/dev/stderr"; bad = 1 }
       { last = $1 } END { exit bad }' "$digests" || exit 1
  local frames
  frames=$(wc -l <"$digests")
  : >"$work/join-list.txt"
  for p in "${pieces[@]}"; do echo "file '$p'" >>"$work/join-list.txt"; done
  ffmpeg -nostdin -v error -y -f concat -safe 0 -i "$work/join-list.txt" -c copy "$work/video.mp4"
  local counted samples
  counted=$(ffprobe -v error -select_streams v -show_entries stream=nb_frames -of csv=p=0 "$work/video.mp4")
  samples=$(ffprobe -v error -show_entries stream=duration_ts -of csv=p=0 "$work/music.wav")
  [[ $counted == "$frames" ]] || die "join: the video has $counted frames, the digests $frames"
  [[ $samples == $((frames * 735)) ]] || die "join: the music has $samples samples, not 735 x $frames"
  # The music is compressed once, over the whole.
  ffmpeg -nostdin -v error -y -i "$work/video.mp4" -i "$work/music.wav" -map 0:v -map 1:a \
    -c:v copy -c:a aac -b:a 192k "$out"
  echo "render-farm: $frames frames from ${#pieces[@]} pieces, digests in order, joined into $out" >&2
}

run() {
  local jobs="" logins=() planned=()
  while (($#)); do
    case $1 in
      -j) jobs=$2; shift 2 ;;
      --sshlogin) logins+=(--sshlogin "$2"); shift 2 ;;
      *) planned+=("$1"); shift ;;
    esac
  done
  ((${#planned[@]} >= 2)) || die "run: name the work folder and the video"
  local out=${planned[-1]} work=${planned[-2]}
  unset 'planned[-1]'
  plan "${planned[@]}"
  command -v parallel >/dev/null || die "GNU parallel is not installed"
  parallel --will-cite --halt now,fail=1 ${jobs:+-j "$jobs"} "${logins[@]}" \
    --joblog "$work/joblog.txt" <"$work/jobs.txt"
  join_pieces "$work" "$out"
}

(($#)) || die "say plan, join or run (see the comment at the top of $0)"
command=$1
shift
case $command in
  plan) plan "$@" ;;
  join) join_pieces "$@" ;;
  run) run "$@" ;;
  *) die "unknown command $command: plan, join or run" ;;
esac
