# Sourced by the tests that run the real program under a virtual X server: waiting for the
# server, starting the program, finding its window and waiting for its end. The program's
# output goes to "$log", which the sourcing script sets.

# The server may still be coming up when xvfb-run hands over.
wait_for_server() {
  for _ in $(seq 1 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return
    sleep 0.1
  done
}

# Starts the program with these arguments in the background (sets pid). Leak checking stays
# with the unit tests: the GL driver keeps its own allocations at exit.
run_program() {
  ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 "$@" >"$log" 2>&1 &
  pid=$!
}

# Waits up to 20 s for the program's window; sets window, empty when none appeared.
find_window() {
  window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --name '^Pelmit$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && return
    sleep 0.1
  done
}

# Waits up to 10 s for the program to end; false if it is still running.
wait_for_end() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  ! kill -0 "$pid" 2>/dev/null
}

# Sends the key that ends the program (Esc). The program may act on the key's press and take
# its window away before xdotool has sent the release, which xdotool then reports as a failure
# although the key arrived: a failure counts only when the program has not ended 10 s later.
press_ending_key() {
  xdotool key --window "$window" "$1" 2>/dev/null || wait_for_end
}
