#!/usr/bin/env bash
# Builds the web version and plays it in headless Chromium (tests/web/browser-test.js), beside
# the desktop build's flight for the frame-time figure. Usage: web/test.sh [DESKTOP-BINARY]
# Exit 3: a tool the web step needs could not be had (named on stderr); any other failure is 1.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
desktop="${1:+$(realpath "$1")}"
# shellcheck source=env.sh
source "$root/scripts/web/env.sh"

for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null || { echo "web test: '$tool' is not installed" >&2; exit 3; }
done

start=$SECONDS
# Exit 3 from the build: the libraries' sources could not be fetched.
dir="$("$root/scripts/build.sh" web)" || { rc=$?; [ "$rc" = 3 ] && exit 3; exit 1; }
echo "web test: built in $((SECONDS - start)) s" >&2

# puppeteer-core drives the machine's Chromium; it downloads no browser of its own.
cd "$root/tests/web"
if [ ! -d node_modules/puppeteer-core ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  ok=0
  for attempt in 1 2 3; do
    if npm ci --no-audit --no-fund --loglevel=error >&2; then ok=1; break; fi
    echo "web test: npm ci failed (attempt $attempt)" >&2
    sleep $((attempt * 5))
  done
  [ "$ok" = 1 ] || { echo "web test: cannot install puppeteer-core from the npm registry" >&2; exit 3; }
fi

args=("$dir" "$root/build/web-test")
[ -n "$desktop" ] && args+=(--desktop "$desktop")
node browser-test.js "${args[@]}" || exit 1
echo "web test: whole step $((SECONDS - start)) s" >&2
