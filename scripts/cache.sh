# shellcheck shell=bash
# Where the builds keep what outlives a clone, sourced by the build scripts: the compiler cache
# (ccache, when installed) and the web libraries, both under the user's XDG cache folder.
#   zorvane_cache            the root: ${XDG_CACHE_HOME:-~/.cache}/zorvane (ZORVANE_CACHE overrides)
#   zorvane_launcher[@]      CMake options that compile through ccache, or none
#   zorvane_generator[@]     -G Ninja where ninja is installed, or none (CMake's default)
zorvane_cache="${ZORVANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zorvane}"
zorvane_launcher=()
if command -v ccache >/dev/null 2>&1 && [ "${ZORVANE_CCACHE:-1}" != 0 ]; then
  export CCACHE_DIR="${CCACHE_DIR:-$zorvane_cache/ccache}"
  # Paths below the checkout are hashed relative to it, so two clones share their objects.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  zorvane_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
zorvane_generator=()
if command -v ninja >/dev/null 2>&1; then
  zorvane_generator=(-G Ninja)
fi
