#!/usr/bin/env bash
# Runs the browser test with its node packages, installed once per lock file into a cache outside
# the checkout (npm's registry is needed only then). Arguments go to browser-test.mjs.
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
# Node finds the packages beside the script it runs.
cp "$here/browser-test.mjs" "$packages/browser-test.mjs"
exec node "$packages/browser-test.mjs" "$@"
