# Sourced by the Windows tests: sets $wine (empty when there is none), $exe, and the
# environment Wine runs the program in.
# Arguments: the Windows build folder, and a name for a prefix of the caller's own.
#
# A Wine prefix has one server, and its desktop process keeps the X display it started on:
# tests that shared one would talk to each other's (by then closed) virtual displays. Each
# test gets its own copy of the prepared prefix, made of hard links (Wine replaces the files
# it changes rather than writing into them), and the server ends with the test's display.
build_dir="$1"
exe="$build_dir/pelmit.exe"
wine="$(command -v wine64 || command -v wine || true)"
[ -n "$wine" ] || { [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64; } || true
export WINEPREFIX="$build_dir/wine"
if [ -n "${2:-}" ]; then
  WINEPREFIX="$build_dir/wine-$2"
  rm -rf "$WINEPREFIX"
  cp -al "$build_dir/wine" "$WINEPREFIX"
  # The registry is rewritten in place at times: those files are the copy's own.
  for reg in "$build_dir/wine"/*.reg; do cp --remove-destination "$reg" "$WINEPREFIX/"; done
fi
wineserver="$(command -v wineserver || true)"
[ -n "$wineserver" ] || wineserver="$(dirname "${wine:-/usr/lib/wine/wine64}")/wineserver"

# Ends the test's own prefix: its server and what it still runs, then its files.
wine_done() {
  if [ "$WINEPREFIX" != "$build_dir/wine" ]; then
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
  fi
}

# No question about installing Wine's .NET or browser, and no debug chatter.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
