#!/usr/bin/env bash
# Cross-builds pelmit.exe for 64-bit Windows with mingw-w64: one statically linked file with
# everything embedded, and the release archive beside it.
#
#   tools/build-windows.sh [BUILD_DIR]        (default: build-windows in the source tree)
#
# The libraries (SDL2, FreeType, libopenmpt, assimp) are built from Debian's source packages,
# fetched with a private apt configuration so that the machine's own sources stay as they
# are. They are built once and kept under $PELMIT_WINDOWS_DEPS (default BUILD_DIR/deps), one
# folder per set of versions; a second run only builds the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$here/build-windows}")"
deps="$(realpath -m "${PELMIT_WINDOWS_DEPS:-$build/deps}")"
jobs="${PELMIT_JOBS:-$(nproc)}"
host=x86_64-w64-mingw32

"$here/tools/install-deps.sh" --windows

# The versions are those of Debian 12; a new set builds into a new folder.
sdl_version=2.26.5
freetype_version=2.12.1
openmpt_version=0.6.9
assimp_version=5.2.5
sndfile_version=1.2.0
xxhash_version="$(dpkg-query -W -f='${Version}' libxxhash-dev | cut -d- -f1)"
prefix="$deps/sdl-$sdl_version-ft-$freetype_version-mpt-$openmpt_version-assimp-$assimp_version"
prefix+="-sndfile-$sndfile_version-xxhash-$xxhash_version"

log() { printf 'build-windows: %s\n' "$*" >&2; }

# --- Sources -------------------------------------------------------------------------------
fetch_sources() {
  local apt="$deps/apt" src="$deps/src"
  mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  # The archive the machine already uses, as a deb-src line of a private list.
  local uri
  uri="$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
  [ -n "$uri" ] || uri="$(awk '$1 == "deb" { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)"
  if [ -z "$uri" ]; then
    echo "build-windows: no Debian archive named in /etc/apt to fetch the sources from" >&2
    exit 1
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$uri" /usr/share/keyrings/debian-archive-keyring.gpg >"$apt/sources/bookworm-src.sources"
  local options=(-q -o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/sources"
                 -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
  apt-get "${options[@]}" update >/dev/null
  (cd "$src" && apt-get "${options[@]}" source --download-only libsdl2 freetype libopenmpt assimp zlib libsndfile >/dev/null)
}

# Unpacks a source package without Debian's patches; prints the folder.
unpack() {
  local package="$1" dir
  dir="$(find "$deps/src" -maxdepth 1 -name "${package}_*.dsc" | sort | tail -1)"
  [ -n "$dir" ] || { echo "build-windows: no source package $package" >&2; exit 1; }
  local out="$deps/work/$(basename "$dir" .dsc)"
  rm -rf "$out"
  mkdir -p "$deps/work"
  dpkg-source -x --no-check --skip-patches "$dir" "$out" >/dev/null
  printf '%s\n' "$out"
}

cross_cmake=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake"
             -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
             -DBUILD_SHARED_LIBS=OFF)

# Configures, builds and installs the CMake project in $1 into the prefix, with its options.
cross_build() {
  local src="$1"
  shift
  cmake -S "$src" -B "$src/build" "${cross_cmake[@]}" "$@"
  cmake --build "$src/build" -j"$jobs"
  cmake --install "$src/build"
}

build_sdl() {
  local src
  src="$(unpack libsdl2)"
  cross_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
    -DSDL_TEST=OFF -DSDL_STATIC_PIC=OFF
}

build_freetype() {
  local src
  src="$(unpack freetype)"
  cross_build "$src" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_openmpt() {
  local src
  src="$(unpack libopenmpt)"
  # Module files need none of the optional codecs.
  (cd "$src" && ./configure -q --host="$host" --prefix="$prefix" --disable-shared --enable-static \
     --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
     --without-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
     --without-portaudio --without-portaudiocpp --without-pulseaudio --without-sdl2 \
     --without-sndfile --without-flac CXX="$host-g++-posix" CC="$host-gcc-posix" &&
   make -s -j"$jobs" && make -s install >/dev/null)
}

build_assimp() {
  local src
  src="$(unpack assimp)"
  # Debian's source leaves out the bundled stb, utf8cpp and minizip; its patches point the
  # first two at the system's headers (copied into the prefix below). Its draco patch is for
  # a library the 3DS importer does not need.
  (cd "$src" && grep -v '^#' debian/patches/series | grep -v draco | while read -r p; do
     if [ -n "$p" ]; then patch -s -p1 <"debian/patches/$p"; fi
   done)
  local zlib
  zlib="$(unpack zlib)"
  mkdir -p "$src/contrib/unzip"
  cp "$zlib/contrib/minizip/"{unzip.c,unzip.h,ioapi.c,ioapi.h,crypt.h} "$src/contrib/unzip/"
  cross_build "$src" -DASSIMP_BUILD_TESTS=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_SAMPLES=OFF -DASSIMP_NO_EXPORT=ON \
    -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF -DASSIMP_BUILD_3DS_IMPORTER=ON \
    -DASSIMP_BUILD_ZLIB=OFF -DASSIMP_WARNINGS_AS_ERRORS=OFF -DASSIMP_INSTALL_PDB=OFF \
    -DASSIMP_BUILD_DRACO=OFF -DCMAKE_CXX_FLAGS="-I$prefix/include -I$prefix/include/utf8cpp"
}

build_sndfile() {
  local src
  src="$(unpack libsndfile)"
  # WAV needs no codec library; a FLAC file is refused by the library with its own words.
  cross_build "$src" -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON
}

# The header-only libraries come from the host's Debian packages; copied into the prefix so
# the cross build never searches the host's /usr/include.
copy_headers() {
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/glm /usr/include/stb /usr/include/utf8cpp "$prefix/include/"
  cp -r /usr/share/cmake/glm "$prefix/share/cmake/"
  # xxHash is used inlined, from its header alone.
  cp /usr/include/xxhash.h "$prefix/include/"
  mkdir -p "$prefix/lib/pkgconfig"
  printf 'Name: libxxhash\nDescription: xxHash, inlined\nVersion: %s\nCflags: -I%s -DXXH_INLINE_ALL\n' \
    "$xxhash_version" "$prefix/include" >"$prefix/lib/pkgconfig/libxxhash.pc"
}

if [ ! -f "$prefix/.complete" ]; then
  log "building the libraries into $prefix (once)"
  start=$SECONDS
  rm -rf "$prefix" "$deps/work"
  fetch_sources
  copy_headers
  mkdir -p "$deps/logs"
  # Their compilers' chatter goes to a log, shown only when a build fails.
  library_log=""
  trap '[ -z "$library_log" ] || { tail -30 "$library_log" >&2; log "failed; see $library_log"; }' EXIT
  for library in sdl freetype openmpt assimp sndfile; do
    t=$SECONDS
    library_log="$deps/logs/$library.log"
    "build_$library" >"$library_log" 2>&1
    log "$library: $((SECONDS - t)) s"
  done
  library_log=""
  rm -rf "$deps/work"
  touch "$prefix/.complete"
  log "libraries: $((SECONDS - start)) s"
fi

# --- The program ---------------------------------------------------------------------------
# pkg-config answers for the prefix only, with the flags a static link needs.
mkdir -p "$build"
cat >"$build/pkg-config" <<EOF
#!/bin/sh
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" exec pkg-config --static "\$@"
EOF
chmod +x "$build/pkg-config"

# CMake keeps what pkg-config answered in its cache and does not ask again: a program folder
# configured against another set of libraries (older versions, or a cache since moved) would
# go on using that set's paths, so it starts afresh when the set changes.
if [ "$(cat "$build/program/.libraries" 2>/dev/null)" != "$prefix" ]; then
  rm -f "$build/program/CMakeCache.txt"
fi
cmake -S "$here" -B "$build/program" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DPKG_CONFIG_EXECUTABLE="$build/pkg-config" \
  -DINTRO_TESTS=OFF -DINTRO_BENCH=OFF -DINTRO_EXAMPLES=OFF >/dev/null
echo "$prefix" >"$build/program/.libraries"
cmake --build "$build/program" -j"$jobs" --target pelmit >/dev/null
exe="$build/program/app/pelmit.exe"
"$host-strip" -o "$build/pelmit.exe" "$exe"

version="$(sed -n 's/^project(pelmit VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
release="$build/pelmit-$version-windows-x86_64"
rm -rf "$release" "$release.zip"
mkdir -p "$release"
cp "$build/pelmit.exe" "$release/"
sed "s/@VERSION@/$version/" "$here/packaging/windows-readme.txt" | sed 's/$/\r/' >"$release/README.txt"
(cd "$build" && zip -q -r -X "$(basename "$release").zip" "$(basename "$release")")
rm -rf "$release"
log "$build/pelmit.exe ($(stat -c %s "$build/pelmit.exe") bytes), $release.zip"
