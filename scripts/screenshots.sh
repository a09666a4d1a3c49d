#!/usr/bin/env bash
# Takes the README's pictures with SDL's offscreen video driver (no display needed) and writes
# them to docs/: the ramp with its zones, the launch, a flight, the landing, the record's chest,
# the main menu, the result screen with the run's photo, a run beside the record's ghost, the
# payout's flying coins, the shop, the achievements and the offline earnings window; and in
# English and in Russian (files ending in -ru) the first launch's consent question, a message,
# the settings with the language row, the result screen of a record and the achievements.
# Needs a release build (scripts/build.sh release).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="$root/build/release/zorvane"
out="$root/docs"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
run() { "$game" --locale en_US.UTF-8 --consent accept --data-dir "$data" --script - "$@" 2>>"$data/log.txt"; }

# A first run: the flight, the record's chest opening, then the result screen once its count-up
# has ended, and its payout. The tutorial is marked as done, so that the next start's menu offers
# every upgrade.
run --autoplay <<EOF
set isTutorialPassed 2
wait 1.5
screenshot $out/ramp.png
tap
until rider.m_isRocketLaunchUsed true 10
frames 4
screenshot $out/launch.png
wait 3.4
screenshot $out/flight.png
until data.s_isGrounded true 60
frames 6
screenshot $out/landing.png
until data.s_isGameOver true 60
wait 0.8
screenshot $out/chest.png
autoplay off
wait 4.2
screenshot $out/result.png
click UIProc/WndGameOver/BtnGet
frames 40
screenshot $out/payout.png
quit
EOF

# The main menu of a player at level 5 with coins to spend: every upgrade and side button on
# offer, over the waiting rider.
run <<EOF
set num_coins 1200
set curr_level 5
wait 1.5
hide WndOfflineMoney
wait 0.5
screenshot $out/menu.png
quit
EOF

# The skins shop with diamonds to spend, its characters' page, the special skins and the item
# offer on its pedestal.
run <<EOF
set diamonds 220
wait 1.5
show WndShopMenu
wait 1.5
screenshot $out/shop.png
click UIProc/WndShopMenu/ItemPanel/BtnTabCharacters
wait 1
screenshot $out/shop-characters.png
hide WndShopMenu
show WndShopNewSkins
wait 1.5
screenshot $out/special-skins.png
hide WndShopNewSkins
show WndAdditionalItemOffer
wait 1.5
screenshot $out/offer.png
quit
EOF

# The achievements after the first run.
run <<EOF
wait 1.5
show WndAchievements
wait 1
screenshot $out/achievements.png
quit
EOF

# A second run beside the first one's ghost (the record so far), in flight.
run --autoplay <<EOF
wait 1.5
tap
until rider.m_isRocketLaunchUsed true 10
wait 2.5
screenshot $out/ghost.png
quit
EOF

# An hour away: the offline earnings window at start-up.
run --debug-save --clock-offset 3600 <<EOF
wait 4
screenshot $out/offline.png
quit
EOF
# The screens whose texts change most between languages, on a fresh device of each language.
for lang in en ru; do
  suffix=""
  locale=en_US.UTF-8
  if [ "$lang" = ru ]; then suffix="-ru"; locale=ru_RU.UTF-8; fi
  fresh="$(mktemp -d)"
  "$game" --locale "$locale" --autoplay --data-dir "$fresh" --script - 2>>"$data/log.txt" <<EOF
wait 1
screenshot $out/consent$suffix.png
click ConsentDialog/BtnAccept
set isTutorialPassed 2
wait 1
click UIProc/WndMainMenu/BottomMenu/BtnUpgradeParachute
wait 1
screenshot $out/message$suffix.png
click UIProc/wndMessage/BtnOk
show wndSettings
wait 1.5
screenshot $out/settings$suffix.png
hide wndSettings
wait 0.5
tap
until data.s_isGameOver true 60
autoplay off
wait 5
screenshot $out/record$suffix.png
click UIProc/WndGameOver/BtnGet
wait 1
show WndAchievements
wait 1.5
screenshot $out/achievements$suffix.png
quit
EOF
  rm -rf "$fresh"
done
echo "pictures written to $out" >&2
