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
#                   (default: a table measured at two sizes, which follows the size)
#   --seek-share F  with --costs: a seek to the show's end costs F x the whole render
#                   (default 0.04)
#   --quality Q, --preset P   the encoder's constant rate factor (default 18) and preset
# With --sshlogin, WORK must be at the same path on every machine (a shared folder), and
# pelmit installed there too.
set -euo pipefail

die() { echo "render-farm: $*" >&2; exit 2; }

# Processor time (user + system, ffmpeg's included) per frame of each act, in ms, measured on
# 2 cores with LP_NUM_THREADS=2: recording it (`--no-audio --video-quality 18`, the drawing,
# read-back and encoding) and seeking through it (a later range's way to its start), each at
# 1024 x 768 and 2880 x 2160. In between and beyond the costs follow the pixels of the 4:3
# frame drawn, in a straight line through the two: part of a frame's work is the same at any
# size, the rest grows with the pixels. The closing's seek, lost in the noise of the
# measurement, is taken as the opening's, whose blur it shows again.
#   ticks     act                           frames  record 1024  record 2880  seek 1024  seek 2880
default_costs() {
  cat <<'TABLE'
0-24      opening picture                 1500      12.74         89.60         0.35      2.25
25-39     "presents"                       900       8.35         65.95         0.37      2.37
40-69     title word, phase one           1800      16.55        127.96         0.38      2.36
70-94     phase two: the roll             1512      20.74        152.63         0.50      1.60
95-114    phase three: the zoom           1188      21.36        148.24         0.49      3.18
115-144   phase four: fountain two        1800      24.53        151.60         0.69      2.02
145-184   phase five: blur and amok       2504      28.57        179.19         0.57      2.83
185-228   phase six: spin and fire        2850      28.34        169.20         0.75      3.66
229-253   dark: the credits               1512       5.94         50.79         0.62      2.81
254-280   the model                       1692      19.34        125.97         0.90      5.37
281-295   closing logo and torus           910      21.96        136.53         0.38      2.25
TABLE
}

# Prints the cut ticks "A B" of each range: the cost of a range is its frames' (each act's
# cost spread evenly over its ticks) plus the seek to its start; the largest range cost is made
# as small as whole ticks allow. With the built-in table both follow the size; with a
# benchmark's table (`--costs`) its per-act times are the frames' costs and a seek costs
# `share` of the whole run per tick of the show.
split_ranges() {
  local from=$1 until=$2 ranges=$3 share=$4 costs=$5 size=$6 builtin=$7
  awk -v from="$from" -v until="$until" -v n="$ranges" -v share="$share" -v size="$size" \
      -v builtin="$builtin" '
    BEGIN {
      # The pixels of the 4:3 frame drawn inside the output, and those of the two sizes measured.
      split(size, wh, "x"); w = wh[1] + 0; h = wh[2] + 0
      if (w * 3 > h * 4) w = h * 4 / 3; else h = w * 3 / 4
      pixels = w * h; small = 1024 * 768; large = 2880 * 2160
    }
    # A cost measured at both sizes, at this one; never below a tenth of the smaller size'\''s.
    function at_size(c1, c2,   c) {
      c = c1 + (c2 - c1) * (pixels - small) / (large - small)
      return c > c1 / 10 ? c : c1 / 10
    }
    $1 ~ /^[0-9]+-[0-9]+$/ && $NF ~ /^[0-9.]+$/ {
      split($1, t, "-"); a = t[1] + 0; b = t[2] + 0
      if (a == 0 && b >= 295) next  # the whole run
      if (builtin) {
        frames = $(NF - 4); frame = at_size($(NF - 3), $(NF - 2)); step = at_size($(NF - 1), $NF)
      } else {
        frames = $(NF - 5); fps = $(NF - 4); step = 0
        if (fps <= 0) next
        frame = 1 / fps
      }
      for (k = a; k <= b; ++k) {
        cost[k] = frames * frame / (b - a + 1); seekcost[k] = frames * step / (b - a + 1)
      }
    }
    END {
      total = 0
      for (k = 0; k < 296; ++k) total += cost[k]
      if (total <= 0) { print "no per-act costs found" > "/dev/stderr"; exit 1 }
      if (!builtin) for (k = 0; k < 296; ++k) seekcost[k] = share * total / 295
      for (k = 296; k < until; ++k) { cost[k] = total / 296; seekcost[k] = seekcost[295] }
      # seek[k]: the way from the show'\''s start to tick k.
      seek[0] = 0
      for (k = 1; k <= until; ++k) seek[k] = seek[k - 1] + seekcost[k - 1]
      lo = 0; hi = seek[from]
      for (k = from; k < until; ++k) hi += cost[k]
      for (iter = 0; iter < 60; ++iter) {
        mid = (lo + hi) / 2
        if (count(mid) <= n) hi = mid; else lo = mid
      }
      count(hi); for (i = 0; i < used; ++i) print cut[i], cut[i + 1]
    }
    # How many ranges a largest cost of `limit` takes, greedily; the cuts in cut[].
    function count(limit,   k, c) {
      used = 0; cut[0] = from; c = seek[from]
      for (k = from; k < until; ++k) {
        if (k > cut[used] && c + cost[k] > limit) { cut[++used] = k; c = seek[k] }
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
  [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] ||
    die "--size: '$size' is not WIDTHxHEIGHT, e.g. 1920x1080"
  ((until > from)) || die "--until $until is not after --from $from"
  [[ -n $seed ]] || seed=$(( (RANDOM << 15) | RANDOM ))
  local table="$work/costs.txt"
  local builtin=1
  if [[ -n $costs ]]; then cp "$costs" "$table"; builtin=0; else default_costs >"$table"; fi
  split_ranges "$from" "$until" "$ranges" "$share" "$table" "$size" "$builtin" >"$work/ranges.txt"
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
