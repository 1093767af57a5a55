#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the run need.
# Idempotent: asks apt only for what is missing, so a warm machine pays nothing.
#   --windows  the cross compiler, Wine and what tools/build-windows.sh needs instead
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libfreetype-dev
  libopenmpt-dev libstb-dev libglm-dev libassimp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev libsndfile1-dev
  fonts-roboto-unhinted fonts-liberation fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool x11-xserver-utils ffmpeg parallel
  imagemagick assimp-utils openmpt123 xmp sox
  desktop-file-utils groff-base lintian
)
if [ "${1:-}" = "--windows" ]; then
  packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev
    cmake make pkg-config dpkg-dev patch zip
    libglm-dev libstb-dev libutfcpp-dev fonts-roboto-unhinted fonts-liberation2
    wine64 xvfb xauth xdotool
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
