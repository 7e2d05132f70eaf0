#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server for one test (or benchmark) run: a fresh cluster in a
# temporary folder, on a Unix socket in that folder only, without fsync. STATE (a folder of the
# build tree) receives `socket-dir`, the folder to connect in as user `ovivolley`. As root the
# server runs as `nobody`, which PostgreSQL requires. A watcher stops the server and removes
# its folder when the process that started it ends (ctest, killed or not) without stop-server.sh.
#   start-server.sh STATE
set -euo pipefail

state=${1:?usage: start-server.sh STATE}
here=$(cd "$(dirname "$0")" && pwd)
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "start-server.sh: no PostgreSQL server under /usr/lib/postgresql/*/bin:" \
       "install Debian's 'postgresql' package (scripts/install-deps.sh does)" >&2
  exit 1
fi

"$here/stop-server.sh" "$state"  # one a crashed earlier run of this build tree left
mkdir -p "$state"
dir=$(mktemp -d /tmp/ovivolley-pg-XXXXXX)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody:nogroup "$dir"
  as_owner=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
if ! "${as_owner[@]}" "$bin/initdb" --no-sync --auth=trust -U ovivolley -E UTF8 --locale=C.UTF-8 \
       -D "$dir/data" >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  rm -rf "$dir"
  exit 1
fi
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
       -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
       start >/dev/null 2>&1; then
  cat "$dir/server.log" >&2
  rm -rf "$dir"
  exit 1
fi
echo "$dir" >"$state/socket-dir"

parent=$PPID
setsid bash -c '
  while kill -0 "$1" 2>/dev/null && [ -f "$2/data/postmaster.pid" ]; do sleep 2; done
  [ -f "$2/data/postmaster.pid" ] && kill -QUIT "$(head -n 1 "$2/data/postmaster.pid")" 2>/dev/null
  sleep 1
  rm -rf "$2"
' watcher "$parent" "$dir" </dev/null >/dev/null 2>&1 &
echo "PostgreSQL test server in $dir"
