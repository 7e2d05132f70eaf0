#!/usr/bin/env bash
# The web service's load benchmark three ways, with the same clients and request mix: one
# instance on SQLite, then one and three instances sharing one PostgreSQL database on a
# throw-away server started as the tests start theirs. Prints each run, then one table.
#   bench/service-load.sh [BUILD_DIR] [bench_service_load options, e.g. --seconds 20]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
shift || true
bench="$build/bench/bench_service_load"
[ -x "$bench" ] || { echo "service-load.sh: no $bench (build the preset first)" >&2; exit 2; }

state=$(mktemp -d /tmp/ovivolley-load-state-XXXXXX)
trap '"$root/tests/service/postgres/stop-server.sh" "$state" >/dev/null; rm -rf "$state"' EXIT
"$root/tests/service/postgres/start-server.sh" "$state" >/dev/null
socket=$(cat "$state/socket-dir")

rows=()
run() {
  local output status=0
  output=$("$bench" --clients 50 "$@") || status=$?
  echo "$output"
  rows+=("$(echo "$output" | sed -n 's/^  table row *//p')")
  return $status
}

failed=0
run "$@" || failed=1
for instances in 1 3; do
  name="load_$instances"
  psql -h "$socket" -U ovivolley -d postgres -qc "CREATE DATABASE $name" >/dev/null
  run --db "postgresql://ovivolley@/$name?host=$socket" --instances "$instances" "$@" || failed=1
done

echo
echo "| store | instances | requests/s | p50 ms | p99 ms | errors | double grants |"
echo "|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
exit $failed
