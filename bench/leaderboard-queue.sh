#!/usr/bin/env bash
# The verifiers' queue: 3 service instances with one verifier each on one PostgreSQL database (a
# throw-away server started as the tests start theirs), 1,000 submissions, half forged, one
# verifier killed mid-job. The verifier is the tests' stand-in for the game's --verify unless
# VERIFIER=PATH names another.
#   bench/leaderboard-queue.sh [BUILD_DIR] [bench_leaderboard_queue options, e.g. --submissions 200]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
bench="$build/bench/bench_leaderboard_queue"
[ -x "$bench" ] || { echo "leaderboard-queue.sh: no $bench (build the preset first)" >&2; exit 2; }
verifier=${VERIFIER:-$build/tests/service/service_fake_verifier}

state=$(mktemp -d /tmp/ovivolley-queue-state-XXXXXX)
work=$(mktemp -d /tmp/ovivolley-queue-work-XXXXXX)
trap '"$root/tests/service/postgres/stop-server.sh" "$state" >/dev/null; rm -rf "$state" "$work"' EXIT
"$root/tests/service/postgres/start-server.sh" "$state" >/dev/null
socket=$(cat "$state/socket-dir")
psql -h "$socket" -U ovivolley -d postgres -qc "CREATE DATABASE queue" >/dev/null
"$bench" --db "postgresql://ovivolley@/queue?host=$socket" --service "$build/service/ovivolley-service" \
  --verifier "$verifier" --work "$work" "$@"
