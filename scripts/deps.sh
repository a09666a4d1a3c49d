#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
# Sourced by play.sh and test.sh; safe to run on its own.
set -euo pipefail

ZORVANE_PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  libepoxy-dev libglm-dev libbullet-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev strace
  fonts-wqy-microhei xvfb xauth mesa-utils libgl1-mesa-dri libegl-mesa0
  clang libclang-rt-14-dev clang-format
  python3-matplotlib ccache ninja-build libunibreak-dev
  libcurl4-openssl-dev libcpp-httplib-dev
)
# The web build and its browser test: the compiler, the tools that fetch and prepare the
# libraries' Debian sources (dpkg-dev, tcl for SQLite's amalgamation), the browser, and fontTools,
# which cuts the font of the first download.
ZORVANE_WEB_PACKAGES=(emscripten dpkg-dev tcl chromium python3-fonttools)

zorvane_missing_packages() {
  local missing=()
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${ZORVANE_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

# zorvane_install_deps [PACKAGE...]: the named packages, or the game's and its tests' by default.
zorvane_install_deps() {
  local missing
  missing=$(zorvane_missing_packages "$@")
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "zorvane: missing packages: $missing" >&2
      echo "zorvane: not root and no sudo; install them as root with apt-get install $missing" >&2
      return 1
    fi
  fi
  echo "zorvane: installing $missing" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing
}

# The web build's packages; non-zero (with the reason said) when they cannot be installed.
zorvane_install_web_deps() {
  zorvane_install_deps "${ZORVANE_WEB_PACKAGES[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  zorvane_install_deps
  if [ "${1:-}" = "--web" ]; then zorvane_install_web_deps; fi
fi
