#!/usr/bin/env bash
# Runs a browser script (the test by default; bench/web/bench.mjs names the benchmark) with its
# node packages, installed once per lock file into a cache outside the checkout (npm's registry
# is needed only then). Usage: run.sh [SCRIPT.mjs] ARGUMENTS...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null || { echo "browser test: node is not installed (apt-get install nodejs npm)" >&2; exit 1; }
root=${XDG_CACHE_HOME:-$HOME/.cache}/ovivolley
packages=$root/browser-test-$(sha256sum "$here/package-lock.json" | cut -c1-12)
if [ ! -f "$packages/.complete" ]; then
  mkdir -p "$root"
  staging=$(mktemp -d "$packages.XXXXXX")
  cp "$here/package.json" "$here/package-lock.json" "$staging/"
  (cd "$staging" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
  touch "$staging/.complete"
  rm -rf "$packages"
  mv -T "$staging" "$packages"
fi
script=$here/browser-test.mjs
case ${1:-} in *.mjs) script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1"); shift ;; esac
# Node finds the packages beside the script it runs, and the script the support modules. The
# scripts go to a folder of this run's own: the packages are shared by every checkout on the
# machine, and two runs at once must not run each other's scripts.
scripts=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-browser-scripts.XXXXXX")
trap 'rm -rf "$scripts"' EXIT
ln -s "$packages/node_modules" "$scripts/node_modules"
cp "$here"/*.mjs "$scripts/"
[ "$(dirname "$script")" = "$here" ] || cp "$script" "$scripts/"
node "$scripts/$(basename "$script")" "$@"
