#!/usr/bin/env bash
# Takes the README's pictures with SDL's offscreen video driver (no display needed) and writes
# them to docs/: the ramp with its zones, the launch, a flight, the landing, the record's chest,
# the main menu (and the first menu of a fresh save), the result screen with the run's photo, a
# run beside the record's ghost, the payout's flying coins, the shop, the achievements and the
# offline earnings window; flights of about 200 m, 800 m and 2 km over the bands of country and
# their landings, at 540x960 and 1242x2688 (docs/world-*); and in English and in Russian (files
# ending in -ru) the first launch's consent question, a message, the settings with the language
# row, the result screen of a record and the achievements; the results of an early tap (English)
# and of a missed zone (German), each with its verdict and where to tap; a Portuguese menu and a
# Japanese and a German result.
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

# The first menu of a fresh save, before any run: the upgrade cards with what each does, its
# price, and what unlocks the parachute; in English on a small phone, in Russian on a tall one.
"$game" --locale en_US.UTF-8 --consent accept --data-dir "$data/fresh-en" --script - \
  2>>"$data/log.txt" <<EOF
wait 1.5
screenshot $out/menu-first.png
quit
EOF
"$game" --locale ru_RU.UTF-8 --size 1242x2688 --consent accept --data-dir "$data/fresh-ru" \
  --script - 2>>"$data/log.txt" <<EOF
wait 1.5
screenshot $out/menu-first-ru.png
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
# Flights of about 200 m, 800 m and 2 km (springboard and rocket upgraded, a fixed seed, each on
# a fresh device): the obstacles and the band of country near the rider in the air, then the
# rider at rest by its record's chest; at 540x960 and, named with -1242, at 1242x2688.
world() {  # LEVEL SEED SECONDS-AFTER-THE-LAUNCH NAME
  for size in 540x960 1242x2688; do
    tag=""
    [ "$size" = 540x960 ] || tag="-${size%%x*}"
    fresh="$(mktemp -d)"
    "$game" --locale en_US.UTF-8 --consent accept --autoplay --seed "$2" --size "$size" \
      --data-dir "$fresh" --script - 2>>"$data/log.txt" <<EOF
set isTutorialPassed 2
set firstJumpDistanceLevel $1
set forwardVelocityLevel $1
wait 1
tap
until rider.m_isRocketLaunchUsed true 10
wait $3
screenshot $out/$4$tag.png
until data.s_isGameOver true 60
wait 0.8
screenshot $out/$4-landing$tag.png
quit
EOF
    rm -rf "$fresh"
  done
}
world 4 3 7.7 world-200m
world 12 3 10.7 world-800m
world 20 1 14.3 world-2km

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
click UIProc/WndMessage/BtnOk
show WndSettings
wait 1.5
screenshot $out/settings$suffix.png
hide WndSettings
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
# Lost runs: an early tap's result in English and a missed zone's in German, each with its
# verdict and where to tap.
for lost in early:en_US.UTF-8:result-early missed:de_DE.UTF-8:result-missed-de; do
  IFS=: read -r kind locale name <<<"$lost"
  fresh="$(mktemp -d)"
  second_tap=""
  if [ "$kind" = early ]; then second_tap=$'wait 1.2\ntap'; fi
  "$game" --locale "$locale" --consent accept --data-dir "$fresh" --script - \
    2>>"$data/log.txt" <<EOF
set isTutorialPassed 2
wait 1
tap
$second_tap
until data.s_isGameOver true 10
wait 1.5
screenshot $out/$name.png
quit
EOF
  rm -rf "$fresh"
done
# A Portuguese menu with every side button (the next hat on the hats button, the shop's new-item
# badge beside its icon, the awards), and a first run's result in Japanese and in German.
"$game" --locale pt_BR.UTF-8 --consent accept --data-dir "$(mktemp -d -p "$data")" --script - \
  2>>"$data/log.txt" <<EOF
set num_coins 1200
set curr_level 9
set isTutorialPassed 2
set hat_skins_opened 3
set achiv_enable 1
set diamonds 500
wait 1.5
hide WndOfflineMoney
wait 1
screenshot $out/menu-pt.png
quit
EOF
for lang in ja de; do
  "$game" --locale "$lang" --autoplay --consent accept --data-dir "$(mktemp -d -p "$data")" \
    --script - 2>>"$data/log.txt" <<EOF
set isTutorialPassed 2
wait 1.5
tap
until data.s_isGameOver true 90
autoplay off
wait 4.4
screenshot $out/result-$lang.png
quit
EOF
done
echo "pictures written to $out" >&2
