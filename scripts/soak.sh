#!/usr/bin/env bash
# Plays N self-played runs in one headless process (payouts taken plainly, an upgrade bought now
# and then, a skin bought, an hour away every 50 runs) and prints the resident memory and the
# live objects every 500 runs, so that growth over a long session shows. It fails when a value of
# the run state is not finite, or when from the 500-run report to the end the resident memory,
# the live objects or components grow by more than 5 % (scripts/soak_report.py).
#   scripts/soak.sh [N]    (default 2000; needs scripts/build.sh release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-2000}"
case "$runs" in ''|*[!0-9]*) echo "soak.sh: N must be a whole number of runs" >&2; exit 2 ;; esac
# ZORVANE_GAME picks another build, e.g. the sanitizer one (build/asan/zorvane).
game="${ZORVANE_GAME:-$root/build/release/zorvane}"
[ -x "$game" ] || { echo "soak.sh: build the game first (scripts/build.sh release)" >&2; exit 2; }
data="$(mktemp -d)"
# Kept when the soak fails, with the game's log, for a look at what happened.
trap 'status=$?; if [ "$status" = 0 ]; then rm -rf "$data"; else echo "soak.sh: the save and the log (log.txt) are kept in $data" >&2; fi' EXIT

{
  echo "set isTutorialPassed 2"
  echo "set diamonds 100000"
  echo "wait 1"
  for ((i = 1; i <= runs; i++)); do
    # Windows that wait for the player (the rating request, a message, the earnings of an hour
    # away) are put away before the tap.
    echo "hide WndRateUS"
    echo "hide WndMessage"
    echo "hide WndOfflineMoney"
    # The coins for the upgrade bought after every tenth run come before that run, so that the
    # menu shows after it with the upgrade affordable: a button that the menu showed as a video
    # offer (the coins short of the price when it opened) would play a video on the click, and
    # its overlay would take the next tap. A million covers the price at any level a soak
    # reaches (500 coins and 250 a level: 250 500 at level 1000).
    if ((i % 10 == 0)); then echo "set num_coins 1000000"; fi
    echo "tap"
    echo "until data.s_isGameOver true 200"
    # Under self-play the result screen takes its plain payout and an item offer declines
    # itself; the next run waits for its tap.
    echo "wait 7"
    if ((i % 10 == 0)); then echo "click UIProc/WndMainMenu/BottomMenu/BtnUpgradeJump"; fi
    if ((i % 50 == 0)); then echo "clock 3600"; echo "pause"; echo "resume"; echo "wait 1"; fi
    if ((i % 500 == 0)); then echo "state"; fi
    echo "wait 0.5"
  done
  echo "state"
  echo "quit"
} | "$game" --headless --autoplay --seed 1 --consent accept --data-dir "$data" --script - 2>"$data/log.txt" |
  python3 "$root/scripts/soak_report.py" "$runs" || { tail -5 "$data/log.txt" >&2; exit 1; }
# A sanitizer build's reports go to the game's log: any of them fails the soak.
if grep -E 'runtime error|ERROR: (Address|Leak)Sanitizer' "$data/log.txt" >&2; then
  echo "soak.sh: the sanitizers reported the lines above" >&2
  exit 1
fi
