#!/usr/bin/env bash
# Starts the newest playable program of a build tree.
set -euo pipefail
tree=${1:-build/default}
for candidate in "$tree/desktop/ovivolley" "$tree/tools/engine_demo/engine_demo"; do
  if [ -x "$candidate" ]; then
    shift || true
    exec "$candidate" "$@"
  fi
done
echo "Nothing playable was built in $tree" >&2
exit 1
