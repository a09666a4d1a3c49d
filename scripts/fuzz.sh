#!/usr/bin/env bash
# Builds the fuzzers (scripts/build.sh fuzz: those of the sanitizer build) and runs each for
# SECONDS (default 20) from its seeds in tests/fuzz/corpus/, or only the fuzzers named:
#   scripts/fuzz.sh [--runs N] [--fork JOBS] [SECONDS] [FuzzRemoteSettings FuzzStoreValues FuzzContent FuzzScriptLines]
# --runs N: each fuzzer runs until N inputs have been executed (SECONDS, if given, still caps it).
# --fork JOBS: each fuzzer runs in JOBS worker processes at once (libFuzzer's -fork), sharing
# one corpus; the executions counted are those of all workers together.
# Each fuzzer's figures (executions, seconds, executions a second) are printed when it ends. A
# crash stops with its input written to build/fuzz/findings/ and a non-zero exit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=""
fork=""
seconds=""
targets=()
whole() { case "$2" in ''|*[!0-9]*) echo "fuzz.sh: $1 must be a whole number" >&2; exit 2 ;; esac; }
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) whole "--runs N" "${2:-}"; runs="$2"; shift 2 ;;
    --fork) whole "--fork JOBS" "${2:-}"; fork="$2"; shift 2 ;;
    -*) echo "fuzz.sh: unknown option '$1'" >&2; exit 2 ;;
    *)
      if [ -z "$seconds" ] && [ ${#targets[@]} -eq 0 ] && [[ "$1" =~ ^[0-9]*$ ]]; then
        whole SECONDS "$1"; seconds="$1"
      else
        targets+=("$1")
      fi
      shift ;;
  esac
done
# Without --runs the time is the limit (default 20 s); with it, only when given (0: none).
if [ -z "$seconds" ]; then
  if [ -n "$runs" ]; then seconds=0; else seconds=20; fi
fi
[ ${#targets[@]} -gt 0 ] || targets=(FuzzRemoteSettings FuzzStoreValues FuzzContent FuzzScriptLines)
corpus_of() {
  case "$1" in
    FuzzRemoteSettings) echo remote_settings ;; FuzzStoreValues) echo store_values ;;
    FuzzContent) echo content ;; FuzzScriptLines) echo script_lines ;;
    *) echo "fuzz.sh: no fuzzer named '$1'" >&2; exit 2 ;;
  esac
}
for t in "${targets[@]}"; do corpus_of "$t" >/dev/null; done
dir="$("$root/scripts/build.sh" fuzz)"
# Findings and the corpora grown by the runs live beside the build, so that configuring the
# build afresh keeps them.
out="$root/build/fuzz"
findings="$out/findings"
mkdir -p "$findings"
for t in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$(corpus_of "$t")"
  # New inputs the run finds go to a corpus of the build's own; the seeds stay as committed.
  work="$out/corpus/$t"
  mkdir -p "$work"
  limits=(-max_total_time="$seconds")
  [ -z "$runs" ] || limits+=(-runs="$runs")
  # A worker's timeout or running out of memory fails the run as a crash does (the fork mode
  # would only count them).
  [ -z "$fork" ] || limits+=(-fork="$fork" -ignore_timeouts=0 -ignore_ooms=0 -ignore_crashes=0)
  echo "== fuzzing $t:${runs:+ $runs runs}$( [ "$seconds" = 0 ] || echo " at most $seconds s")${fork:+, $fork workers}" >&2
  start=$(date +%s.%N)
  # Leaks are not checked (the sanitizer's leak pass is off, and so libFuzzer's own re-run of
  # every input that allocates more than it frees, which would only feed that pass).
  ASAN_OPTIONS=detect_leaks=0 "$dir/$t" "${limits[@]}" -detect_leaks=0 -max_len=262144 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/$t-" -print_final_stats=1 "$work" "$seeds" \
    > "$out/$t.log" 2>&1 || { tail -40 "$out/$t.log" >&2; echo "fuzz.sh: $t found a failure" >&2; exit 1; }
  end=$(date +%s.%N)
  if [ -n "$fork" ]; then
    # The workers' sum, from the last progress line of the fork's parent.
    executed=$(grep -E '^#[0-9]+: ' "$out/$t.log" | tail -1 | sed -E 's/^#([0-9]+):.*/\1/')
  else
    executed=$(grep -E '^stat::number_of_executed_units' "$out/$t.log" | awk '{print $2}')
  fi
  awk -v t="$t" -v n="${executed:-0}" -v s="$start" -v e="$end" 'BEGIN {
    d = e - s; printf "%s: %d executions in %.0f s (%.0f a second), no failure\n", t, n, d, (d > 0 ? n / d : 0)
  }' >&2
done
