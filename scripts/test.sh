#!/usr/bin/env bash
# Installs what is missing, checks how src/ is layered and that its files and functions stay
# short, builds the game twice (optimised; and with clang's address and undefined-behaviour
# sanitizers, which is also the fuzzers' build), runs every test in both, runs each fuzzer
# briefly, then builds the web version and plays it in headless Chromium. Compiled objects and
# the web libraries come from the caches outside the clone (scripts/cache.sh) when they can.
# Each step's wall time is printed as it ends, and all of them again at the end (or where a step
# fails), so a slow step shows at once. `--timings` is accepted for the same output.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
case "${1:-}" in
  ''|--timings) ;;
  *) echo "test.sh: unknown option '$1' (only --timings)" >&2; exit 2 ;;
esac
timings=()
step_name=""
step_start=$SECONDS
# step NAME: ends the step before (recording its time) and starts NAME.
step() {
  end_step
  step_name="$1"
  step_start=$SECONDS
  echo "== $step_name" >&2
}
end_step() {
  [ -n "$step_name" ] || return 0
  local took=$((SECONDS - step_start))
  timings+=("$(printf '%5d s  %s' "$took" "$step_name")")
  echo "   ($step_name: $took s)" >&2
  step_name=""
}
report_timings() {
  local rc=$?
  end_step
  echo "== wall time of each step (total $SECONDS s)" >&2
  printf '%s\n' "${timings[@]}" >&2
  return $rc
}
trap report_timings EXIT

step "packages"
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
zorvane_install_deps
jobs="${ZORVANE_JOBS:-$(nproc 2>/dev/null || echo 2)}"

# The source checks (layers, sizes, format) run before anything is built, and all report before
# any fails the run.
step "layering, sizes and format of the sources"
checks=0
python3 "$root/scripts/check_layers.py" || checks=1
python3 "$root/scripts/check_sizes.py" || checks=1
"$root/scripts/check_format.sh" || checks=1
[ "$checks" = 0 ] || { echo "== the source checks FAILED (above)" >&2; exit 1; }

for kind in release asan; do
  step "$kind build"
  dir="$("$root/scripts/build.sh" "$kind")"
  step "$kind tests"
  if [ "$kind" = asan ]; then
    # The GL driver is unloaded before exit, so its own start-up allocations show up as leaks
    # from an unknown module: the drawing tests run without leak detection, all others with it.
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" -E '^(Render[A-Za-z]*|ScreenshotGame)\.'
    ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$dir" --output-on-failure -j"$jobs" -R '^(Render[A-Za-z]*|ScreenshotGame)\.'
  else
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
  fi
done

step "fuzzers (20 s each)"
"$root/scripts/fuzz.sh" 20

step "drawn smoke run in a real window (Xvfb)"
smoke="$(mktemp -d)"
printf 'wait 1\ntap\nwait 3\nscreenshot %s/flight.png\nquit\n' "$smoke" |
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x2000x24" \
    "$root/build/release/zorvane" --autoplay --consent accept --data-dir "$smoke/data" --script - \
    2>"$smoke/log.txt" || { cat "$smoke/log.txt" >&2; exit 1; }
[ -s "$smoke/flight.png" ] || { echo "the window smoke run drew no picture" >&2; exit 1; }
rm -rf "$smoke"

step "benchmarks (smoke, on the release build)"
# Each benchmark runs once, briefly; the drawing ones at the phone size only (the larger size
# draws the same frames, four times the pixels).
for b in "$root"/build/release/bench/*_bench; do
  [ -x "$b" ] || continue
  filter=()
  [ "$(basename "$b")" = draw_bench ] && filter=(--benchmark_filter=/540/960)
  "$b" --benchmark_min_time=0.01 "${filter[@]}" >/dev/null
done

step "web libraries (cached) and web build"
# The web tools come from the same package sources as the rest; where they cannot be had at all,
# the desktop results stand and the skip is said loudly. With the tools there, a failure fails.
web_status=0
if zorvane_install_web_deps; then
  "$root/scripts/build.sh" web >/dev/null || web_status=$?
  if [ "$web_status" = 0 ]; then
    step "browser test"
    # The build it starts finds nothing left to do.
    "$root/scripts/web/test.sh" "$root/build/release/zorvane" || web_status=$?
  fi
else
  web_status=3
fi
if [ "$web_status" = 3 ]; then
  echo "== WEB STEP SKIPPED: its tools or the libraries' sources could not be had here (see above)" >&2
elif [ "$web_status" != 0 ]; then
  echo "== the web build or browser test FAILED" >&2
  exit 1
fi
end_step
echo "== all tests passed" >&2
