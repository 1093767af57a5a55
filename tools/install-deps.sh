#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the run need.
# Idempotent: asks apt only for what is missing, so a warm machine pays nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libfreetype-dev
  libopenmpt-dev libstb-dev libglm-dev libassimp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev libsndfile1-dev
  fonts-roboto-unhinted fonts-liberation fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool ffmpeg parallel
  imagemagick assimp-utils openmpt123 xmp sox
  desktop-file-utils groff-base lintian
)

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
