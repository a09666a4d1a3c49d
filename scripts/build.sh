#!/usr/bin/env bash
# Configures and builds one configuration: build.sh [release|asan|fuzz|web] [TARGET]. Prints the
# build directory. TARGET builds only that CMake target and what it needs (e.g. `zorvane`, the
# game without its tests and benchmarks). asan: clang with the sanitizers, the tests and the
# fuzzers; fuzz: only the fuzzers of that same build.
# web: the WebAssembly game and its page in build/web (the site to serve), on the libraries that
# scripts/web/deps.sh builds once per version into the user's cache. Warnings are errors in every configuration.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
target="${2:-}"
jobs="${ZORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_WERROR=ON) ;;
  # The sanitizer build is also the fuzzers' build: one clang build, its tests and its fuzzers
  # sharing every object (address and undefined-behaviour checks, libFuzzer's coverage, -O1).
  asan|fuzz) dir="$root/build/asan"
        [ "$kind" = fuzz ] && target="${target:-zorvane_fuzzers}"
        flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1"
               -DZORVANE_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
               -DZORVANE_SANITIZE=ON -DZORVANE_FUZZ=ON -DZORVANE_BENCH=OFF) ;;
  web) dir="$root/build/web" ;;
  *) echo "build.sh: unknown configuration '$kind' (release, asan, fuzz or web)" >&2; exit 2 ;;
esac
# shellcheck source=cache.sh
source "$root/scripts/cache.sh"
if [ "$kind" = web ]; then
  # shellcheck source=web/env.sh
  source "$root/scripts/web/env.sh"
  command -v emcmake >/dev/null || { echo "build.sh: no emscripten (apt-get install emscripten)" >&2; exit 1; }
  # The libraries come from the cache outside the clone (built there the first time).
  prefix="$("$root/scripts/web/deps.sh")"
  flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DZORVANE_WERROR=ON
         "-DZORVANE_WEB_DEPS=$prefix")
  target="${target:-zorvane}"
fi
# One configure per build directory and set of options: a later call only builds (CMake re-runs
# itself when a list file changes). New options, or another generator, configure it afresh.
options=("${zorvane_generator[@]}" "${zorvane_launcher[@]}" "${flags[@]}")
configure_with=""
if [ "$kind" = web ]; then
  # emcc compiles through the compiler cache like any compiler; emcmake sets the toolchain.
  configure_with=emcmake
fi
if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$dir/.zorvane-options" 2>/dev/null)" != "${options[*]}" ]; then
  rm -rf "$dir"
  ${configure_with:-} cmake -S "$root" -B "$dir" "${options[@]}" >&2
  echo "${options[*]}" >"$dir/.zorvane-options"
fi
cmake --build "$dir" -j"$jobs" ${target:+--target "$target"} >&2
echo "$dir"
