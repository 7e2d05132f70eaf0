#!/usr/bin/env bash
# Stops the server start-server.sh STATE started, if it runs, and removes its folder.
#   stop-server.sh STATE
set -uo pipefail

state=${1:?usage: stop-server.sh STATE}
[ -f "$state/socket-dir" ] || exit 0
dir=$(cat "$state/socket-dir")
rm -f "$state/socket-dir"
case "$dir" in /tmp/ovivolley-pg-*) ;; *) exit 0 ;; esac
pidfile="$dir/data/postmaster.pid"
if [ -f "$pidfile" ]; then
  pid=$(head -n 1 "$pidfile")
  # Fast shutdown: open sessions are ended, nothing is kept.
  kill -INT "$pid" 2>/dev/null
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
fi
rm -rf "$dir"
echo "PostgreSQL test server stopped"
