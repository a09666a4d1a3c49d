#!/usr/bin/env bash
# Fetches the Debian sources of the libraries the web build compiles itself, into DIR/src, through
# a private apt configuration: the machine's own sources and lists stay untouched.
# Usage: sources.sh DIR SOURCE[=VERSION]...   (a version not in the lists: the lists' newest)
set -euo pipefail
dir="$1"
apt_dir="$dir/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dir/src"

codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
# deb-src lines for the same mirrors as the machine's own Debian "deb" entries (one-line lists and
# deb822 .sources files); entries of other distributions' suites are left out.
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n -E 's/^[[:space:]]*deb[[:space:]]+(\[[^]]*\][[:space:]]+)?/deb-src \1/p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
          n = split(uris, u, " "); m = split(suites, s, " ")
          for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
            printf "deb-src %s%s %s %s\n", (key != "" ? "[signed-by=" key "] " : ""), u[i], s[j], comps
        }
        types = uris = suites = comps = key = ""
      }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
      /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
      /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); key = $0 }
      END { flush() }
    ' "$f"
  done
} | awk -v c="$codename" 'c == "" || $0 ~ (" " c "(-[a-z]+)? ")' | sort -u >"$apt_dir/sources.list"
if [ ! -s "$apt_dir/sources.list" ]; then
  echo "web deps: no Debian apt source found to fetch library sources from" >&2
  exit 1
fi

apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o APT::Sandbox::User=root -qq)
apt-get "${apt_opts[@]}" update
cd "$dir/src"
quiet() { grep -v '^\(NOTICE\|W: \|gpgv\|dpkg-source: info\)' || true; }
for wanted in "${@:2}"; do
  name="${wanted%%=*}"
  if ! apt-get "${apt_opts[@]}" source --only-source "$wanted" 2>&1 | quiet ||
     [ -z "$(find . -maxdepth 1 -type d -name "$name-[0-9]*")" ]; then
    echo "web deps: $wanted is not in the package lists; fetching the lists' newest $name" >&2
    apt-get "${apt_opts[@]}" source --only-source "$name" 2>&1 | quiet
  fi
done
