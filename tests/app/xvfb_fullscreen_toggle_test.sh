#!/usr/bin/env bash
# Runs the real program with no options under a virtual X server whose desktop is 1280 x 1024
# and whose mode list also holds the given modes: the show must go full screen at the mode
# expected, Alt+Enter must leave it for a 1024 x 768 window at the desktop's mode, Alt+Enter
# again must come back at the mode it left, and the desktop's mode must be back once the
# program ends, from full screen or from the window.
# Usage: xvfb_fullscreen_toggle_test.sh <pelmit> "<mode> ..." <expected mode> full|window
set -euo pipefail
pelmit="$1"
modes="$2"
expected="$3"
ends_from="$4"
desktop=1280x1024

# The screen's current size, as RandR reports it.
screen_mode() { xrandr 2>/dev/null | sed -n 's/.* current \([0-9]*\) x \([0-9]*\),.*/\1x\2/p'; }
window_size() { xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ {print $2}'; }
window_place() { xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Position/ {print $2}'; }

fail() {
  echo "$1 (screen $(screen_mode), window $(window_size) at $(window_place))"
  echo "the program's output:"
  cat "$log"
  kill "$pid" 2>/dev/null || true
  exit 1
}

# Waits up to 10 s for the screen and the window to reach these sizes.
expect_sizes() {
  local screen="$1" size="$2" what="$3"
  for _ in $(seq 1 100); do
    [ "$(screen_mode)" = "$screen" ] && [ "$(window_size)" = "$size" ] && { echo "$what: screen $screen, window $size"; return; }
    sleep 0.1
  done
  fail "$what: expected screen $screen and window $size"
}

# Waits up to 10 s for the window to reach this place: a window manager-less server moves and
# sizes it in separate steps, so the size may arrive before the place.
expect_place() {
  local place="$1" what="$2"
  for _ in $(seq 1 100); do
    [ "$(window_place)" = "$place" ] && return
    sleep 0.1
  done
  fail "$what: the window is at $(window_place), not $place"
}

# A full-screen window covers the screen from its corner.
expect_at_corner() {
  expect_place 0,0 "$1"
}

add_mode() {
  local w="${1%x*}" h="${1#*x}"
  # Any timings serve a virtual screen; these give 60 Hz.
  local htotal=$((w + 160)) vtotal=$((h + 30))
  local clock
  clock=$(awk -v t=$((htotal * vtotal)) 'BEGIN { printf "%.2f", t * 60 / 1e6 }')
  xrandr --newmode "$1" "$clock" "$w" $((w + 40)) $((w + 80)) "$htotal" \
    "$h" $((h + 3)) $((h + 6)) "$vtotal" -hsync +vsync
  xrandr --addmode screen "$1"
}

source "$(dirname "$0")/xvfb_program.sh"

# A key sent to the program's window; where the window is gone, the failure says whether the
# program is still running and shows its output.
press() {
  xdotool key --window "$window" "$1" && return
  # A window gone at once with its program is often the program ending: give it a moment, so
  # the line says how it ended.
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  local state="still running"
  kill -0 "$pid" 2>/dev/null || { state="ended with status 0"; wait "$pid" || state="ended with status $?"; }
  fail "could not press $1 in window $window (the program has $state)"
}

inner() {
  wait_for_server
  for mode in $modes; do add_mode "$mode"; done
  echo "modes: $(xrandr | awk 'NR > 2 {print $1}' | tr '\n' ' ')"
  run_program "$pelmit"
  find_window
  [ -n "$window" ] || fail "no window appeared"
  expect_sizes "$expected" "$expected" "full screen"
  expect_at_corner "full screen"
  sleep 1  # let the show start
  press alt+Return
  expect_sizes "$desktop" 1024x768 "after Alt+Enter"
  # The window opens centred on the desktop.
  windowed_at="$(((${desktop%x*} - 1024) / 2)),$(((${desktop#*x} - 768) / 2))"
  expect_place "$windowed_at" "after Alt+Enter"
  press alt+Return
  expect_sizes "$expected" "$expected" "after Alt+Enter again"
  expect_at_corner "after Alt+Enter again"
  if [ "$ends_from" = window ]; then
    press alt+Return
    expect_sizes "$desktop" 1024x768 "after Alt+Enter a third time"
    expect_place "$windowed_at" "after Alt+Enter a third time"
  fi
  press_ending_key Escape || fail "could not press Escape in window $window (the program is still running)"
  wait_for_end || { kill -9 "$pid"; fail "still running 10 s after Esc"; }
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status"
  [ "$(screen_mode)" = "$desktop" ] || fail "the desktop's mode is not back after the end"
  echo "ended from the $ends_from: screen $desktop"
}

if [ "${XVFB_INNER:-}" = 1 ]; then
  log=$(mktemp)
  pid=""
  window=""
  inner
  exit 0
fi
export XVFB_INNER=1
# Without -noreset the server starts afresh whenever its last client goes, and the modes
# added by xrandr with it.
exec xvfb-run -a -s "-noreset -screen 0 ${desktop}x24" "$0" "$@"
