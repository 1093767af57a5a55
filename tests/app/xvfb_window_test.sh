#!/usr/bin/env bash
# Runs the real program under a virtual X server: the full-screen window must appear at
# 1024 x 768, and the program must end cleanly on Esc, and on a close request. On a screen
# smaller than the show (small) it must fail saying what would work.
# Usage: xvfb_window_test.sh <pelmit> <send_close> esc|close|small
set -euo pipefail
pelmit="$1"
send_close="$2"
how="$3"

source "$(dirname "$0")/xvfb_program.sh"

inner() {
  wait_for_server
  if [ "$how" = small ]; then
    run_program "$pelmit" --seed 1
    status=0
    wait "$pid" || status=$?
    expected="Unsupported video mode: the screen has no mode of 1024 x 768 or larger (its desktop is 800 x 600); --window or --desktop shows the intro on it"
    if [ "$status" -ne 1 ] || ! grep -qF "$expected" "$log"; then
      echo "on an 800 x 600 screen: status $status, not 1 with \"$expected\":"; cat "$log"; exit 1
    fi
    echo "800 x 600 screen: refused, naming --window"
    return
  fi
  run_program "$pelmit" --seed 1
  find_window
  if [ -z "$window" ]; then
    echo "no window appeared; the program is $(ps -o stat= -p "$pid" || echo gone); its output:"
    cat "$log"
    kill "$pid" 2>/dev/null
    exit 1
  fi
  geometry=$(xdotool getwindowgeometry "$window" | grep Geometry | awk '{print $2}')
  if [ "$geometry" != "1024x768" ]; then echo "window is $geometry, not 1024x768"; kill "$pid"; exit 1; fi
  sleep 1  # let the show start
  if ! kill -0 "$pid" 2>/dev/null; then echo "the program ended by itself"; cat "$log"; exit 1; fi
  case "$how" in
    esc) press_ending_key Escape || { echo "could not press Esc in window $window"; kill "$pid"; exit 1; } ;;
    close) "$send_close" Pelmit ;;
  esac
  if ! wait_for_end; then echo "still running 10 s after $how"; kill -9 "$pid"; exit 1; fi
  wait "$pid"; status=$?
  if [ "$status" -ne 0 ]; then echo "exit status $status"; cat "$log"; exit 1; fi
  echo "window 1024x768, clean exit on $how"
}

if [ "${XVFB_INNER:-}" = 1 ]; then
  log=$(mktemp)
  inner
  exit 0
fi
export XVFB_INNER=1
screen=1024x768x24
[ "$how" = small ] && screen=800x600x24
exec xvfb-run -a -s "-screen 0 $screen" "$0" "$@"
