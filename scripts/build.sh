#!/usr/bin/env bash
# Configures and builds one configuration: build.sh [release|asan|fuzz]. Prints the build
# directory. fuzz builds only the fuzzers (clang, with the sanitizers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
target=""
jobs="$(nproc 2>/dev/null || echo 2)"
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF) ;;
  fuzz) dir="$root/build/fuzz"; target=zorvane_fuzzers
        flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
               -DZORVANE_FUZZ=ON -DZORVANE_TESTS=OFF -DZORVANE_BENCH=OFF) ;;
  *) echo "build.sh: unknown configuration '$kind' (release, asan or fuzz)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${flags[@]}" >&2
cmake --build "$dir" -j"$jobs" ${target:+--target "$target"} >&2
echo "$dir"
