#!/usr/bin/env bash
# Builds the fuzzers (scripts/build.sh fuzz) and runs each for SECONDS (default 20) from its
# seeds in tests/fuzz/corpus/, or only the fuzzers named:
#   scripts/fuzz.sh [SECONDS] [FuzzRemoteSettings FuzzStoreValues FuzzContent FuzzScriptLines]
# A crash stops with its input written to build/fuzz/findings/ and a non-zero exit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number" >&2; exit 2 ;; esac
shift || true
dir="$("$root/scripts/build.sh" fuzz)"
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(FuzzRemoteSettings FuzzStoreValues FuzzContent FuzzScriptLines)
corpus_of() {
  case "$1" in
    FuzzRemoteSettings) echo remote_settings ;; FuzzStoreValues) echo store_values ;;
    FuzzContent) echo content ;; FuzzScriptLines) echo script_lines ;;
    *) echo "fuzz.sh: no fuzzer named '$1'" >&2; exit 2 ;;
  esac
}
findings="$dir/findings"
mkdir -p "$findings"
for t in "${targets[@]}"; do
  seeds="$root/tests/fuzz/corpus/$(corpus_of "$t")"
  # New inputs the run finds go to a corpus of the build's own; the seeds stay as committed.
  work="$dir/corpus/$t"
  mkdir -p "$work"
  echo "== fuzzing $t for $seconds s" >&2
  ASAN_OPTIONS=detect_leaks=0 "$dir/$t" -max_total_time="$seconds" -max_len=262144 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$findings/$t-" -print_final_stats=1 "$work" "$seeds" \
    > "$dir/$t.log" 2>&1 || { tail -40 "$dir/$t.log" >&2; echo "fuzz.sh: $t found a failure" >&2; exit 1; }
  grep -E '^stat::number_of_executed_units' "$dir/$t.log" | sed "s/^/$t /" >&2 || true
done
