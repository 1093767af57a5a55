#!/usr/bin/env bash
# Builds the Debian package of the program, pelmit_<version>_amd64.deb, into out/ in the
# checkout (ignored by git; or into the folder given), and checks it with lintian when
# lintian is installed.
# Its dependencies are read from the binary by dpkg-shlibdeps, not listed by hand.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$here/out}" && cd "${1:-$here/out}" && pwd)"
"$here/tools/install-deps.sh"
build="$here/build-package"
# The changelog is dated by the last commit, so the same tree makes the same package.
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DINTRO_SANITIZE=OFF -DINTRO_TESTS=OFF -DINTRO_BENCH=OFF -DINTRO_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target pelmit pelmit_install_data
(cd "$build" && cpack -G DEB -B "$build/cpack" >/dev/null)
deb="$(ls -t "$build"/cpack/pelmit_*_amd64.deb | head -n 1)"
cp "$deb" "$out/"
deb="$out/$(basename "$deb")"
echo "package: $deb"
if command -v lintian >/dev/null; then
  lintian "$deb" || true
fi
