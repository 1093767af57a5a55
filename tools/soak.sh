#!/usr/bin/env bash
# The long run: the real program in a window under a virtual X server, the scripted show,
# then space for random mode (once the closing logo shows), which runs for MINUTES while the program's resident memory,
# threads and open files are sampled every 30 s; then Esc. Fails on a growth trend in random
# mode, on a program that ends by itself, or on an exit that is not clean.
#
# Usage: tools/soak.sh MINUTES [PELMIT]
#   PELMIT defaults to build-rel/app/pelmit, which is built first (a release build; what it
#   and the soak need is installed as tools/run-intro.sh does). Environment:
#   SOAK_SHOW_SECONDS  wall seconds before the closing logo is looked for (default 280: the
#                      show cannot reach it sooner)
#   SOAK_SHOW_LIMIT    wall seconds the show may take at most (default 1800)
#   SOAK_SEED          the show's seed (default 5)
#   SOAK_ARGS          more arguments for the program (e.g. a window size)
#   SOAK_OUT           folder for the samples and the program's output (default: a new one
#                      under /tmp)
#   SOAK_RSS_SLOPE_MB  largest resident-memory trend allowed, MB a minute (default 0.3)
#   SOAK_RSS_MARGIN_MB largest rise of the last samples over the settled level (default 16)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
minutes="${1:?usage: tools/soak.sh MINUTES [PELMIT]}"
pelmit="${2:-$here/build-rel/app/pelmit}"
show_seconds="${SOAK_SHOW_SECONDS:-280}"
show_limit="${SOAK_SHOW_LIMIT:-1800}"
seed="${SOAK_SEED:-5}"
slope_limit="${SOAK_RSS_SLOPE_MB:-0.3}"
margin_limit="${SOAK_RSS_MARGIN_MB:-16}"
interval=30

if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "soak: MINUTES must be a whole number of minutes, 1 or more" >&2
  exit 2
fi
if [ $# -lt 2 ]; then
  "$here/tools/install-deps.sh"
  build="$here/build-rel"
  # A build folder set up by hand keeps its own settings.
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DINTRO_TESTS=OFF -DINTRO_BENCH=OFF \
      >/dev/null
  cmake --build "$build" -j"$(nproc)" --target pelmit
fi
[ -x "$pelmit" ] || { echo "soak: no program at $pelmit" >&2; exit 2; }
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "soak: $tool is not installed" >&2; exit 2; }
done

out="${SOAK_OUT:-$(mktemp -d /tmp/pelmit-soak.XXXXXX)}"
mkdir -p "$out"
samples="$out/samples.csv"
log="$out/pelmit.log"

# Our own X server on a free display, gone when the script ends whatever happens.
displayfile="$out/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" 2>"$out/xvfb.log" &
xvfb=$!
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$displayfile" ] && break
  sleep 0.1
done
[ -s "$displayfile" ] || { echo "soak: the X server did not start" >&2; cat "$out/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"

# Leak checking (in a sanitized build) stays with the unit tests: the GL driver keeps its own
# allocations at exit.
ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
  "$pelmit" --window --seed "$seed" ${SOAK_ARGS:-} >"$log" 2>&1 &
pid=$!
start=$(date +%s)

window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --name '^Pelmit$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "soak: no window appeared; the program's output:" >&2
  cat "$log" >&2
  exit 1
fi

# Resident memory (MB), threads and open files of the program, from /proc.
sample() {
  local rss threads files
  rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  threads=$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")
  files=$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
  echo "$rss,$threads,$files"
}
alive() {
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "soak: the program ended by itself at $(($(date +%s) - start)) s; its output:" >&2
    cat "$log" >&2
    exit 1
  fi
}
record() {  # phase
  local now values
  now=$(($(date +%s) - start))
  values=$(sample)
  echo "$now,$1,$values" >>"$samples"
  IFS=, read -r rss threads files <<<"$values"
  printf 'soak: %5d s  %-6s  RSS %7s MB  threads %3s  files %3s\n' "$now" "$1" "$rss" \
    "$threads" "$files"
}

echo "seconds,phase,rss_mb,threads,files" >"$samples"
echo "soak: pid $pid, window $window on $DISPLAY, samples in $samples"
next=$start
# The show has ended when its closing logo covers the picture: the logo modulates the scene,
# so its black surround is exactly black while the scene shows through its letters; the
# show's glow lights nearly every pixel, random mode's too. Space is taken only from tick 288
# on (a few seconds after the logo comes) and hides the logo, so it is pressed while the logo
# shows, and random mode counts from a press after which the logo stayed away for a minute
# (the show has dark moments of its own). The wall time the show takes depends on the
# machine's load; its ticks never run ahead of the wall clock.
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ {print $2}')
logo="$here/assets/pictures/logo.bmp"
top=$((${geometry#*x} / 16))  # the information line
convert "$logo" -colorspace gray -resize "$geometry!" -threshold 2% -negate -fill black \
  -draw "rectangle 0,0,${geometry%x*},$top" "$out/surround.png"
convert "$logo" -colorspace gray -resize "$geometry!" -threshold 25% "$out/letters.png"
surround_area=$(convert "$out/surround.png" -format '%[fx:mean]' info:)
letters_area=$(convert "$out/letters.png" -format '%[fx:mean]' info:)
# The shares of the logo's surround and of its letters that are lit in the window now.
lit_shares() {
  import -window "$window" "$out/window.png" 2>/dev/null || { echo "1 1"; return; }
  local surround letters
  surround=$(convert "$out/window.png" -colorspace gray -threshold 2% "$out/surround.png" \
    -compose multiply -composite -format "%[fx:mean / $surround_area]" info: 2>/dev/null) || surround=1
  letters=$(convert "$out/window.png" -colorspace gray -threshold 2% "$out/letters.png" \
    -compose multiply -composite -format "%[fx:mean / $letters_area]" info: 2>/dev/null) || letters=1
  echo "$surround $letters"
}
logo_shows() {
  lit_shares | awk '{ exit !($1 < 0.2 && $2 > $1 + 0.1) }'
}

random_start=""
next=$start
seen=0
pressed=""
while [ -z "$random_start" ]; do
  alive
  now=$(date +%s)
  if [ "$now" -ge "$next" ]; then
    record show
    next=$((next + interval))
  fi
  if [ $((now - start)) -ge "$show_limit" ]; then
    echo "soak: FAIL: no random mode within $show_limit s" >&2
    exit 1
  fi
  if [ $((now - start)) -ge "$show_seconds" ] && logo_shows; then
    seen=$((seen + 1))
    pressed=""
  else
    seen=0
  fi
  if [ "$seen" -ge 2 ]; then
    xdotool key --window "$window" space
    pressed=$(date +%s)
    seen=0
  elif [ -n "$pressed" ] && [ $((now - pressed)) -ge 60 ]; then
    random_start=$pressed
  fi
  sleep 2
done

echo "soak: random mode from $((random_start - start)) s, for $minutes min"
end=$(($(date +%s) + minutes * 60))
next=$(date +%s)
while :; do
  alive
  now=$(date +%s)
  if [ "$now" -ge "$next" ]; then
    record random
    next=$((next + interval))
  fi
  [ "$now" -ge "$end" ] && break
  sleep 1
done

# The program may take its window away on the key's press, before xdotool sends the release,
# which xdotool reports as a failure: whether the key arrived is what the wait below tells.
xdotool key --window "$window" Escape 2>/dev/null || true
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "soak: FAIL: still running 30 s after Esc" >&2
  exit 1
fi
set +e
wait "$pid"
status=$?
set -e
pid=""
echo "soak: exit status $status"

# The verdict over the random-mode samples: the first third settles (random mode brings in
# what the show had not used yet); after it, memory must not trend upwards nor end above the
# settled level, and threads and open files must not end above it.
awk -F, -v slope_limit="$slope_limit" -v margin_limit="$margin_limit" -v status="$status" '
  NR == 2 { first = "RSS " $3 " MB, " $4 " threads, " $5 " files at " $1 " s" }
  NR > 1 && $2 == "random" { n++; t[n] = $1; r[n] = $3; th[n] = $4; f[n] = $5 }
  function Slope(from, to,    i, m, sx, sy, sxx, sxy) {
    for (i = from; i <= to; i++) { m++; sx += t[i]; sy += r[i]; sxx += t[i] * t[i]; sxy += t[i] * r[i] }
    return (m > 1 && m * sxx - sx * sx > 0) ? (m * sxy - sx * sy) / (m * sxx - sx * sx) * 60 : 0
  }
  END {
    if (n < 3) { print "soak: FAIL: only " n " samples in random mode"; exit 1 }
    settle = int(n / 3); if (settle < 1) settle = 1
    for (i = 1; i <= settle; i++) {
      if (r[i] > rmax) rmax = r[i]
      if (th[i] > thmax) thmax = th[i]
      if (f[i] > fmax) fmax = f[i]
    }
    # Least-squares slopes of memory, MB a minute, over the samples after the settling third
    # and over each half of them: growth that goes on shows in both halves, a one-time rise
    # (something first used late) in one.
    slope = Slope(settle + 1, n)
    half = int((settle + 1 + n) / 2)
    early = Slope(settle + 1, half)
    late = Slope(half, n)
    mid = int((n + 1) / 2)
    print "soak: show         start: " first
    printf "soak: random mode  start: RSS %s MB, %s threads, %s files\n", r[1], th[1], f[1]
    printf "soak:              middle: RSS %s MB, %s threads, %s files\n", r[mid], th[mid], f[mid]
    printf "soak:              end:    RSS %s MB, %s threads, %s files\n", r[n], th[n], f[n]
    printf "soak: memory trend after settling %.2f MB/min (halves %.2f, %.2f; limit %s); settled level %s MB\n", slope, early, late, slope_limit, rmax
    bad = 0
    if (status != 0) { print "soak: FAIL: exit status " status; bad = 1 }
    # Over a few minutes the ups and downs of the allocator outweigh a trend: the slope counts
    # from five minutes of samples after settling.
    if (t[n] - t[settle + 1] >= 300 && early > slope_limit && late > slope_limit) {
      print "soak: FAIL: resident memory keeps growing"; bad = 1
    }
    if (r[n] > rmax + margin_limit) { print "soak: FAIL: resident memory ended " r[n] - rmax " MB above the settled level"; bad = 1 }
    if (th[n] > thmax) { print "soak: FAIL: threads grew from " thmax " to " th[n]; bad = 1 }
    if (f[n] > fmax) { print "soak: FAIL: open files grew from " fmax " to " f[n]; bad = 1 }
    if (!bad) print "soak: PASS"
    exit bad
  }' "$samples"
