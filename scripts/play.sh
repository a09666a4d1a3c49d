#!/usr/bin/env bash
# Installs what is missing, builds, and plays. Arguments go to the game (see --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=deps.sh
source "$root/scripts/deps.sh"
zorvane_install_deps
dir="$("$root/scripts/build.sh" release)"
exec "$dir/zorvane" "$@"
