#!/usr/bin/env bash
# Installs what is missing, checks how src/ is layered and that its files and functions stay
# short, builds the game twice (optimised, and with address and undefined-behaviour
# sanitizers), runs every test in both, builds the fuzzers and runs each briefly, then builds
# the web version and plays it in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
zorvane_install_deps
jobs="${ZORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The source checks (layers, sizes, format) run before anything is built, and all report before
# any fails the run.
echo "== layering, sizes and format of the sources" >&2
checks=0
python3 "$root/scripts/check_layers.py" || checks=1
python3 "$root/scripts/check_sizes.py" || checks=1
"$root/scripts/check_format.sh" || checks=1
[ "$checks" = 0 ] || { echo "== the source checks FAILED (above)" >&2; exit 1; }

for kind in release asan; do
  echo "== $kind build" >&2
  dir="$("$root/scripts/build.sh" "$kind")"
  echo "== $kind tests" >&2
  if [ "$kind" = asan ]; then
    # The GL driver is unloaded before exit, so its own start-up allocations show up as leaks
    # from an unknown module: the drawing tests run without leak detection, all others with it.
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -E '^(Render[A-Za-z]*|ScreenshotGame)\.'
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" --output-on-failure -j"$jobs" -R '^(Render[A-Za-z]*|ScreenshotGame)\.'
  else
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  fi
done

echo "== fuzzers (20 s each)" >&2
"$root/scripts/fuzz.sh" 20

echo "== drawn smoke run in a real window (Xvfb)" >&2
smoke="$(mktemp -d)"
printf 'wait 1\ntap\nwait 3\nscreenshot %s/flight.png\nquit\n' "$smoke" |
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x2000x24" \
    "$root/build/release/zorvane" --autoplay --consent accept --data-dir "$smoke/data" --script - \
    2>"$smoke/log.txt" || { cat "$smoke/log.txt" >&2; exit 1; }
[ -s "$smoke/flight.png" ] || { echo "the window smoke run drew no picture" >&2; exit 1; }
rm -rf "$smoke"

echo "== benchmarks (smoke)" >&2
for b in "$root"/build/release/bench/*_bench; do
  [ -x "$b" ] && "$b" --benchmark_min_time=0.01 >/dev/null
done

echo "== web build and browser test" >&2
# The web tools come from the same package sources as the rest; where they cannot be had at all,
# the desktop results stand and the skip is said loudly. With the tools there, a failure fails.
web_status=0
if zorvane_install_web_deps; then
  "$root/scripts/web/test.sh" "$root/build/release/zorvane" || web_status=$?
else
  web_status=3
fi
if [ "$web_status" = 3 ]; then
  echo "== WEB STEP SKIPPED: its tools or the libraries' sources could not be had here (see above)" >&2
elif [ "$web_status" != 0 ]; then
  echo "== the web browser test FAILED" >&2
  exit 1
fi
echo "== all tests passed" >&2
