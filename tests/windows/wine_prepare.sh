#!/usr/bin/env bash
# Builds pelmit.exe (tools/build-windows.sh) and readies the Wine prefix the Windows tests
# share. Writes BUILD/wine-status: "ok", or why Wine cannot run here, which the tests then
# report as their reason to skip. A failed build fails.
# Usage: wine_prepare.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir="$1"
build="$2"
"$source_dir/tools/build-windows.sh" "$build"
# The recording test's stand-in encoder (there is no ffmpeg.exe here).
mkdir -p "$build/fake"
x86_64-w64-mingw32-g++-posix -std=c++20 -O1 -static -Wall -Wextra \
  -o "$build/fake/ffmpeg.exe" "$(dirname "$0")/fake_ffmpeg.cpp"

status="$build/wine-status"
rm -f "$status"
. "$(dirname "$0")/wine_env.sh" "$build"
if [ -z "$wine" ]; then
  echo "Wine is not installed (no wine64 or wine on PATH, nor /usr/lib/wine/wine64)" >"$status"
  cat "$status"
  exit 0
fi
# A new prefix takes a few seconds to set up; later runs reuse it.
if ! out=$(timeout 300 xvfb-run -a -s "-screen 0 1024x768x24" "$wine" "$exe" --version 2>&1) ||
   ! grep -q '^pelmit ' <<<"$out"; then
  { echo "Wine cannot run pelmit.exe here: $wine said:"; tail -5 <<<"$out"; } >"$status"
  cat "$status"
  exit 0
fi
echo ok >"$status"
echo "pelmit.exe ($(stat -c %s "$exe") bytes) runs under $("$wine" --version)"
