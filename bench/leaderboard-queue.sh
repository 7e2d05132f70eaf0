#!/usr/bin/env bash
# The verifiers' queue: 3 service instances with one verifier each on one PostgreSQL database (a
# throw-away server started as the tests start theirs), 1,000 submissions, half forged, one
# verifier killed mid-job. The verifier is the tests' stand-in for the game's --verify; with
# REAL=1 every game is a real bot game recorded by the build's game on its ticket's seed, and the
# game verifies them.
#   bench/leaderboard-queue.sh [BUILD_DIR] [bench_leaderboard_queue options, e.g. --submissions 200]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
bench="$build/bench/bench_leaderboard_queue"
[ -x "$bench" ] || { echo "leaderboard-queue.sh: no $bench (build the preset first)" >&2; exit 2; }
verifier=$build/tests/service/service_fake_verifier
real=()
if [ "${REAL:-0}" = 1 ]; then
  verifier=$build/desktop/ovivolley
  real=(--game "$verifier")
fi

state=$(mktemp -d /tmp/ovivolley-queue-state-XXXXXX)
work=$(mktemp -d /tmp/ovivolley-queue-work-XXXXXX)
trap '"$root/tests/service/postgres/stop-server.sh" "$state" >/dev/null; rm -rf "$state" "$work"' EXIT
"$root/tests/service/postgres/start-server.sh" "$state" >/dev/null
socket=$(cat "$state/socket-dir")
psql -h "$socket" -U ovivolley -d postgres -qc "CREATE DATABASE queue" >/dev/null
"$bench" --db "postgresql://ovivolley@/queue?host=$socket" --service "$build/service/ovivolley-service" \
  --verifier "$verifier" --work "$work" "${real[@]}" "$@"
