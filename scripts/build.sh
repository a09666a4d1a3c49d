#!/usr/bin/env bash
# Configures and builds one configuration: build.sh [release|asan]. Prints the build directory.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kind="${1:-release}"
jobs="$(nproc 2>/dev/null || echo 2)"
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF) ;;
  *) echo "build.sh: unknown configuration '$kind' (release or asan)" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$dir" "${flags[@]}" >&2
cmake --build "$dir" -j"$jobs" >&2
echo "$dir"
