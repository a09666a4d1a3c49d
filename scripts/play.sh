#!/usr/bin/env bash
# Installs what is missing, builds, and plays. Arguments go to the game (see --help).
# play.sh --web [PORT]: builds the web version and serves it on 127.0.0.1 (default port 8080).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
zorvane_install_deps
if [ "${1:-}" = "--web" ]; then
  zorvane_install_web_deps
  dir="$("$root/scripts/build.sh" web)"
  exec node "$root/scripts/web/serve.js" "$dir" "${2:-8080}"
fi
# The game alone: its tests and benchmarks are the test command's.
dir="$("$root/scripts/build.sh" release zorvane)"
exec "$dir/zorvane" "$@"
