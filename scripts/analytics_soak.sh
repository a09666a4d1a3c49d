#!/usr/bin/env bash
# Plays N self-played runs in one headless process with its analytics sent to zorvane-collect on
# loopback, then checks that every event the game wrote reached the collector, each once, and
# that nothing is left in the outbox. Events still queued when the game quits go at the next
# start, as on a player's device: the game is started again (briefly) until the outbox is empty.
#   scripts/analytics_soak.sh [N]    (default 1000; needs scripts/build.sh release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-1000}"
case "$runs" in ''|*[!0-9]*) echo "analytics_soak.sh: N must be a whole number of runs" >&2; exit 2 ;; esac
game="$root/build/release/zorvane"
collect="$root/build/release/zorvane-collect"
[ -x "$game" ] && [ -x "$collect" ] ||
  { echo "analytics_soak.sh: build first (scripts/build.sh release)" >&2; exit 2; }
work="$(mktemp -d)"
collector=""
trap 'status=$?; [ -n "$collector" ] && kill "$collector" 2>/dev/null; wait 2>/dev/null;
      if [ "$status" = 0 ]; then rm -rf "$work"; else echo "analytics_soak.sh: kept $work" >&2; fi' EXIT

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$collect" --listen "127.0.0.1:$port" --db "$work/events.db" 2>"$work/collect.log" &
collector=$!
for _ in $(seq 100); do
  python3 -c "import urllib.request as u; u.urlopen('http://127.0.0.1:$port/health', timeout=1)" \
    2>/dev/null && break
  sleep 0.05
done
url="http://127.0.0.1:$port/events"

{
  echo "wait 1"
  for ((i = 1; i <= runs; i++)); do
    echo "hide WndRateUS"
    echo "hide WndMessage"
    echo "hide WndOfflineMoney"
    echo "tap"
    echo "until data.s_isGameOver true 120"
    echo "wait 1"
    echo "restart"
  done
  echo "quit"
} >"$work/script.txt"

start=$(date +%s.%N)
"$game" --headless --autoplay --seed 11 --consent accept --data-dir "$work/data" \
  --analytics "$url" --script "$work/script.txt" >/dev/null 2>"$work/game.log"
end=$(date +%s.%N)

queued() { sqlite3 "$work/data/analytics-outbox.sqlite3" "SELECT COUNT(*) FROM outbox"; }
starts=0
while [ "$(queued)" != 0 ] && [ "$starts" -lt 20 ]; do
  printf 'wait 1\nquit\n' | "$game" --headless --consent accept --data-dir "$work/data" \
    --analytics "$url" --script - >/dev/null 2>>"$work/game.log"
  starts=$((starts + 1))
done

written=$(cat "$work"/data/{product-analytics,device-analytics,attribution}.jsonl* 2>/dev/null | wc -l)
collected=$(sqlite3 "$work/events.db" "SELECT COUNT(*) FROM events")
echo "analytics_soak: $runs runs in $(python3 -c "print(round($end - $start, 1))") s;" \
  "$written events written, $collected collected, $(queued) left queued, $starts later starts"
[ "$written" = "$collected" ] && [ "$(queued)" = 0 ]
