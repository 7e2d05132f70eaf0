#!/usr/bin/env bash
# The boards' read latency at 1,000,000 entries on a throw-away PostgreSQL server (started as the
# tests start theirs).
#   bench/leaderboard-board.sh [BUILD_DIR] [bench_leaderboard_board options, e.g. --entries 100000]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
bench="$build/bench/bench_leaderboard_board"
[ -x "$bench" ] || { echo "leaderboard-board.sh: no $bench (build the preset first)" >&2; exit 2; }

state=$(mktemp -d /tmp/ovivolley-board-state-XXXXXX)
trap '"$root/tests/service/postgres/stop-server.sh" "$state" >/dev/null; rm -rf "$state"' EXIT
"$root/tests/service/postgres/start-server.sh" "$state" >/dev/null
socket=$(cat "$state/socket-dir")
psql -h "$socket" -U ovivolley -d postgres -qc "CREATE DATABASE boards" >/dev/null
"$bench" --db "postgresql://ovivolley@/boards?host=$socket" "$@"
