#!/usr/bin/env bash
# The Windows program with no options, under Wine on a virtual X server:
#   esc       the show opens full screen at 1024 x 768 and Esc ends it with status 0, early,
#             a few seconds in, and well into the show (--from 150)
#   no-audio  with no sound device Windows' own message box says "Error initializing audio!";
#             once it is answered the show runs in silence and Esc ends it with status 0
#   record    --record with --ffmpeg naming a stand-in encoder (there is no ffmpeg.exe here):
#             the picture and the music reach it through the pipes the recorder hands over,
#             and the file appears only when whole; a refusing encoder is named and leaves
#             nothing behind
# Exits 77 (skipped) only when wine_prepare.sh found that Wine cannot run here.
# Usage: wine_show_test.sh BUILD_DIR esc|no-audio|record
set -euo pipefail
build="$1"
how="$2"

if [ "${XVFB_INNER:-}" != 1 ]; then
  status="$(cat "$build/wine-status" 2>/dev/null || echo "wine_prepare.sh has not run")"
  if [ "$status" != ok ]; then
    echo "SKIPPED: $status"
    exit 77
  fi
  export XVFB_INNER=1
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

. "$(dirname "$0")/wine_env.sh" "$build" "show-$how"
log=$(mktemp)
trap 'rm -f "$log"; wine_done' EXIT
for _ in $(seq 1 100); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  sleep 0.1
done

fail() {
  echo "$*"
  if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
    local code=0
    wait "$pid" || code=$?
    echo "the program had ended with status $code"
    pid=""
  fi
  echo "--- its output (Wine's traces left out):"
  grep -av ':trace:' "$log" | tail -20
  [ -z "${pid:-}" ] || kill -9 "$pid" 2>/dev/null || true
  exit 1
}

# The shown window titled Pelmit whose size is (or is not, with !) 1024x768, within 120 s
# (Wine starts slowly on a busy machine).
find_window() {
  local want="$1"
  for _ in $(seq 1 1200); do
    for w in $(xdotool search --onlyvisible --name '^Pelmit$' 2>/dev/null || true); do
      local size
      size=$(xdotool getwindowgeometry "$w" 2>/dev/null | awk '/Geometry/ { print $2 }')
      if { [ "$want" = 1024x768 ] && [ "$size" = 1024x768 ]; } ||
         { [ "$want" = '!1024x768' ] && [ -n "$size" ] && [ "$size" != 1024x768 ]; }; then
        echo "$w"
        return 0
      fi
    done
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Esc after `wait` seconds of show; the program must be gone with status 0 within 20 s.
escape_after() {
  local window="$1" wait="$2" what="$3"
  sleep "$wait"
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself $what"
  # As a person does it: a real key press, on the window that has the focus (there is no
  # window manager to give it).
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key Escape 2>/dev/null
  for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "still running 20 s after Esc $what"
  local code=0
  wait "$pid" || code=$?
  pid=""
  [ "$code" -eq 0 ] || fail "exit status $code after Esc $what"
  echo "clean exit on Esc $what"
}

case "$how" in
  esc)
    for run in "1|--seed 1|1 s in" "6|--seed 1|6 s in" "2|--seed 1 --from 150|at tick 152"; do
      IFS='|' read -r wait arguments what <<<"$run"
      # shellcheck disable=SC2086  # the arguments are words
      SDL_AUDIODRIVER=dummy "$wine" "$exe" $arguments >"$log" 2>&1 &
      pid=$!
      window=$(find_window 1024x768) || fail "no 1024x768 window appeared $what"
      escape_after "$window" "$wait" "$what"
    done
    ;;
  no-audio)
    # Wine without its sound drivers: Windows' audio finds no device at all. Wine's window
    # trace shows the text of the message box's label.
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv,winepulse.drv,wineoss.drv=d" \
      WINEDEBUG=-all,trace+win "$wine" "$exe" --seed 1 >"$log" 2>&1 &
    pid=$!
    box=$(find_window '!1024x768') || fail "no message box appeared"
    grep -aq 'WIN_CreateWindowEx L"Error initializing audio!" L"Static"' "$log" ||
      fail "the message box does not say \"Error initializing audio!\""
    echo "message box: Error initializing audio!"
    # Answered with Return; the box may not take keys yet when it first shows.
    for _ in $(seq 1 40); do
      xdotool search --onlyvisible --name '^Pelmit$' 2>/dev/null | grep -qx "$box" || break
      xdotool windowfocus "$box" 2>/dev/null || true
      xdotool key Return 2>/dev/null
      sleep 0.5
    done
    window=$(find_window 1024x768) || fail "no show after the message box"
    escape_after "$window" 3 "in the silent show"
    ;;
  record)
    out=$(mktemp -d)
    trap 'rm -f "$log"; rm -rf "$out"; wine_done' EXIT
    ffmpeg="Z:$build/fake/ffmpeg.exe"
    # One second of show at 64 x 48 on the frame grid: 60 pictures of 64 x 48 x 4 bytes.
    code=0
    "$wine" "$exe" --seed 7 --until 1 --size 64x48 --record "Z:$out/show.mp4" \
      --ffmpeg "$ffmpeg" >"$log" 2>&1 || code=$?
    [ "$code" -eq 0 ] || fail "exit status $code recording"
    grep -q "record: 60 frames (0:01) written to Z:$out/show.mp4" "$log" ||
      fail "no line saying the 60 frames were written"
    [ "$(ls -A "$out")" = show.mp4 ] || fail "the folder holds $(ls -A "$out" | tr '\n' ' ')"
    pictures=$(od -An -tu1 -j24 -N8 "$out/show.mp4" | awk '{ n = 0; for (i = 1; i <= NF; ++i) n = n * 256 + $i; print n }')
    # Three bytes a pixel: the recorder hands the encoder rgb24.
    [ "$pictures" -eq $((60 * 64 * 48 * 3)) ] || fail "the encoder got $pictures picture bytes"
    echo "recorded: 60 frames, $pictures picture bytes through the pipe"
    rm -f "$out/show.mp4"
    code=0
    FAKE_FFMPEG_REFUSE=1 "$wine" "$exe" --seed 7 --until 1 --size 64x48 \
      --record "Z:$out/show.mp4" --ffmpeg "$ffmpeg" >"$log" 2>&1 || code=$?
    [ "$code" -eq 1 ] || fail "exit status $code for a refusing encoder"
    grep -q "ffmpeg failed (ffmpeg: Unknown encoder 'libx264')" "$log" ||
      fail "the encoder's refusal is not named"
    [ -z "$(ls -A "$out")" ] || fail "a refused recording left $(ls -A "$out" | tr '\n' ' ')"
    echo "a refusing encoder is named and leaves nothing"
    ;;
  *)
    echo "usage: $0 BUILD_DIR esc|no-audio|record" >&2
    exit 2
    ;;
esac
