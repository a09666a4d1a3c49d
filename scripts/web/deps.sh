#!/usr/bin/env bash
# Builds the web build's C libraries (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, Bullet,
# SQLite) with emscripten from Debian's source packages, once per set of source versions and
# build recipe, into a cache outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/zorvane/web-deps/KEY/prefix
# KEY is a digest of the libraries' Debian source versions (those of the installed -dev
# packages), the compiler's version and this script with its helpers, so a new version or a new
# flag builds a new entry. An entry is built in a folder of its own and renamed into place only
# when whole, with a checksum list of its files: a half-written entry is never used, and one
# whose files no longer match their list is built again. Header-only libraries (glm,
# nlohmann-json, spdlog with fmt, CLI11) come from Debian's -dev packages through a folder of
# links, so the host's system headers stay out of the search path.
# Usage: deps.sh            prints the prefix to build against on stdout
#        deps.sh --key      prints KEY only
# Exit 3: the sources could not be fetched (no package source reachable); 1: a build failed.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
jobs="${ZORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
# shellcheck source=env.sh
source "$here/env.sh"
# shellcheck source=../cache.sh
source "$root/scripts/cache.sh"

# Library name, its Debian source package, and the -dev package whose version names the source.
libraries=(
  "sdl2 libsdl2 libsdl2-dev" "freetype freetype libfreetype-dev" "sdl2-ttf libsdl2-ttf libsdl2-ttf-dev"
  "sdl2-mixer libsdl2-mixer libsdl2-mixer-dev" "sdl2-image libsdl2-image libsdl2-image-dev"
  "bullet bullet libbullet-dev" "sqlite sqlite3 libsqlite3-dev"
)
versions() {
  local entry dev
  for entry in "${libraries[@]}"; do
    dev="${entry##* }"
    dpkg-query -W -f='${source:Package}=${source:Version}\n' "$dev" 2>/dev/null ||
      { echo "web deps: $dev is not installed (scripts/deps.sh installs it)" >&2; return 1; }
  done
  emcc --version | sed -n 1p
}
recipe="$(versions)"
key="$( { echo "$recipe"; cat "$here/deps.sh" "$here/sources.sh" "$here/env.sh"; } | sha256sum | cut -c1-16)"
[ "${1:-}" = "--key" ] && { echo "$key"; exit 0; }

store="$zorvane_cache/web-deps"
entry="$store/$key"
mkdir -p "$store"
# One builder at a time per cache; others wait for it and then use what it built.
exec 9>"$store/.lock"
flock 9

# A whole entry: its checksum list is there and every file still matches it.
whole() { [ -f "$1/files.sha256" ] && (cd "$1" && sha256sum --quiet --strict -c files.sha256 >/dev/null 2>&1); }
if [ -d "$entry" ]; then
  if whole "$entry"; then
    echo "$entry/prefix"
    exit 0
  fi
  echo "web deps: the cached entry $entry is damaged; building it again" >&2
  rm -rf "$entry"
fi
rm -rf "$store"/*.partial
work="$store/$key.partial"
prefix="$work/prefix"
deps="$work"
mkdir -p "$work/logs" "$prefix/lib" "$prefix/include" "$work/build"
echo "$recipe" >"$work/versions.txt"
echo "web deps: building the libraries into $entry (once for these versions; logs in its logs/)" >&2

echo "web deps: fetching Debian sources" >&2
mapfile -t wanted < <(echo "$recipe" | grep '=')
"$here/sources.sh" "$work" "${wanted[@]}" >"$work/logs/sources.log" 2>&1 ||
  { tail -20 "$work/logs/sources.log" >&2; exit 3; }
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

cflags="-O2"
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS_RELEASE="$cflags"
              -DCMAKE_CXX_FLAGS_RELEASE="$cflags" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# build NAME SOURCE-GLOB [cmake options...]: configure, build and install one CMake project.
build() {
  local name="$1" glob="$2"; shift 2
  local src; src="$(srcdir "$glob")"
  [ -n "$src" ] || { echo "web deps: no source for $name" >&2; return 1; }
  local out="$deps/build/$name" log="$deps/logs/$name.log"
  echo "web deps: building $name" >&2
  rm -rf "$out"
  if ! { emcmake cmake -S "$src" -B "$out" "${cmake_common[@]}" "$@" &&
         cmake --build "$out" -j"$jobs" &&
         cmake --install "$out"; } >"$log" 2>&1; then
    echo "web deps: $name failed; the end of $log:" >&2
    tail -30 "$log" >&2
    return 1
  fi
}

build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
build sdl2-mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
# PNG through stb (loading) and miniz (saving); no other format is read.
build sdl2-image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

{
  src="$(srcdir bullet)"; out="$deps/build/bullet"; log="$deps/logs/bullet.log"
  echo "web deps: building bullet" >&2
  rm -rf "$out"
  if ! { emcmake cmake -S "$src" -B "$out" "${cmake_common[@]}" -DBUILD_BULLET3=OFF \
           -DBUILD_CPU_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
           -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
           -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON &&
         cmake --build "$out" -j"$jobs" --target BulletDynamics BulletCollision LinearMath; } >"$log" 2>&1; then
    echo "web deps: bullet failed; the end of $log:" >&2; tail -30 "$log" >&2; exit 1
  fi
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  for l in BulletDynamics BulletCollision LinearMath; do
    cp "$(find "$out" -name "lib$l.a" | head -1)" "$prefix/lib/"
  done
}

{
  src="$(srcdir sqlite3)"; out="$deps/build/sqlite"; log="$deps/logs/sqlite.log"
  echo "web deps: building sqlite" >&2
  rm -rf "$out"; mkdir -p "$out"
  # The amalgamation is generated by the host's tools (tclsh), then compiled for the web. The
  # browser's file system has no shared memory for the write-ahead log's index: rollback journal.
  if ! { (cd "$out" && "$src/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c sqlite3.h) &&
         emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_WAL \
           -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 &&
         emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o" &&
         cp "$out/sqlite3.h" "$prefix/include/"; } >"$log" 2>&1; then
    echo "web deps: sqlite failed; the end of $log:" >&2; tail -30 "$log" >&2; exit 1
  fi
}

{
  hdr="$prefix/header-only"
  rm -rf "$hdr"; mkdir -p "$hdr"
  for d in glm nlohmann CLI spdlog fmt; do
    [ -d "/usr/include/$d" ] || { echo "web deps: /usr/include/$d missing (its -dev package)" >&2; exit 1; }
    ln -s "/usr/include/$d" "$hdr/$d"
  done
}

# The sources and the build trees are not kept: the entry is its prefix, logs and versions.
rm -rf "$work/src" "$work/build" "$work/apt"
(cd "$work" && find prefix -type f -print0 | sort -z | xargs -0 sha256sum >files.sha256)
mv "$work" "$entry"
# Older entries (other versions or recipes) go, but for the newest two.
ls -1dt "$store"/*/ 2>/dev/null | tail -n +3 | while read -r old; do rm -rf "$old"; done
echo "$entry/prefix"
