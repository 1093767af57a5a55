#!/usr/bin/env bash
# Installs what is missing, builds the intro and runs it. Arguments go to the intro.
# Without a display (no DISPLAY or WAYLAND_DISPLAY) it renders the show to a video instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/tools/install-deps.sh"
build="$here/build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DINTRO_TESTS=OFF -DINTRO_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target pelmit
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  # A second run replaces the video of the first, once the new one is whole.
  video="$PWD/pelmit-intro.mp4"
  echo "run-intro: no display here; rendering the show to $video instead (this takes a while)"
  "$build/app/pelmit" --record "$video" --overwrite
  echo "run-intro: the intro is in $video"
  exit 0
fi
exec "$build/app/pelmit" "$@"
