#!/usr/bin/env bash
# Builds the web build's C libraries (SDL2, SDL2_ttf, SDL2_mixer, SDL2_image, FreeType, Bullet,
# SQLite) with emscripten from Debian's source packages, into build/web-deps/prefix. Each library
# is built once: its stamp file in the prefix marks it done, and a failed build leaves no stamp.
# Header-only libraries (glm, nlohmann-json, spdlog with fmt, CLI11) come from Debian's -dev
# packages through a folder of links, so the host's system headers stay out of the search path.
# Usage: deps.sh [DEPS-DIR]   (prints nothing on stdout; logs go to DEPS-DIR/logs)
# Exit 3: the sources could not be fetched (no package source reachable); 1: a build failed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deps="${1:-$root/build/web-deps}"
prefix="$deps/prefix"
jobs="${ZORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$deps/logs" "$prefix/lib" "$prefix/include" "$deps/build"
# shellcheck source=env.sh
source "$root/scripts/web/env.sh"

stamp() { echo "$prefix/.built-$1"; }
all_built() {
  for lib in sdl2 freetype sdl2-ttf sdl2-mixer sdl2-image bullet sqlite headers; do
    [ -f "$(stamp "$lib")" ] || return 1
  done
}
all_built && exit 0

if [ ! -f "$deps/src/.fetched" ]; then
  echo "web deps: fetching Debian sources" >&2
  rm -rf "$deps/src"
  "$root/scripts/web/sources.sh" "$deps" libsdl2 libsdl2-ttf libsdl2-mixer libsdl2-image bullet sqlite3 freetype \
    >"$deps/logs/sources.log" 2>&1 || { tail -20 "$deps/logs/sources.log" >&2; exit 3; }
  touch "$deps/src/.fetched"
fi
srcdir() { find "$deps/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

cflags="-O2"
cmake_common=(-G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
              -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS_RELEASE="$cflags"
              -DCMAKE_CXX_FLAGS_RELEASE="$cflags" -DBUILD_SHARED_LIBS=OFF
              -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)

# build NAME SOURCE-GLOB [cmake options...]: configure, build and install one CMake project.
build() {
  local name="$1" glob="$2"; shift 2
  [ -f "$(stamp "$name")" ] && return 0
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
  touch "$(stamp "$name")"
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

if [ ! -f "$(stamp bullet)" ]; then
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
  touch "$(stamp bullet)"
fi

if [ ! -f "$(stamp sqlite)" ]; then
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
  touch "$(stamp sqlite)"
fi

if [ ! -f "$(stamp headers)" ]; then
  hdr="$prefix/header-only"
  rm -rf "$hdr"; mkdir -p "$hdr"
  for d in glm nlohmann CLI spdlog fmt; do
    [ -d "/usr/include/$d" ] || { echo "web deps: /usr/include/$d missing (its -dev package)" >&2; exit 1; }
    ln -s "/usr/include/$d" "$hdr/$d"
  done
  touch "$(stamp headers)"
fi
