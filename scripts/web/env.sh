# Environment for Debian's emscripten, sourced by the web scripts: its JavaScript tools need the
# modules Debian's nodejs packages keep, and its library cache is the shipped, prebuilt one.
# shellcheck shell=bash
if [ -d /usr/share/nodejs ]; then
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
fi
