#!/usr/bin/env bash
# Builds the fuzz preset and runs every target of fuzz/targets.txt for SECONDS each over a copy
# of its seed corpus; any crash, leak, timeout or broken promise fails the run.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#   FUZZ_PARALLEL=N runs N targets at once (default 1); FUZZ_WORK=DIR keeps each target's grown
#   corpus in DIR/NAME between runs (default: a temporary copy, removed afterwards).
# Inputs that fail are kept as build/fuzz/artifacts/NAME-crash-… for reproduction:
#   build/fuzz/fuzz/NAMEFuzzer FILE
set -u
seconds=${1:-10}
shift $(( $# > 0 ? 1 : 0 ))
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 2
parallel=${FUZZ_PARALLEL:-1}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "$(nproc)"; } > "$scratch/build.log" 2>&1; then
    tail -40 "$scratch/build.log"
    echo "fuzz: the fuzz preset did not build (it needs clang)" >&2
    exit 2
fi

bin=$root/build/fuzz/fuzz
artifacts=$root/build/fuzz/artifacts
mkdir -p "$artifacts"
work=${FUZZ_WORK:-$scratch/work}

# NAME MAX_LEN [DICT]: one target; its summary goes to $scratch/NAME.result.
run_one() {
    local name=$1 max_len=$2 dict=${3:-}
    local corpus=$work/$name log=$scratch/$name.log
    local options=()
    [ -n "$dict" ] && options+=(-dict="$root/fuzz/dict/$dict.dict")
    mkdir -p "$corpus"
    cp -n "$root/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:allocator_may_return_null=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        "$bin/${name}Fuzzer" "$corpus" -max_len="$max_len" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" "${options[@]}" > "$log" 2>&1
    local status=$?
    local runs cov ft files
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    files=$(find "$corpus" -type f | wc -l)
    local verdict=ok
    [ $status -ne 0 ] && verdict="FAIL (status $status, log kept at $artifacts/$name.log)" && cp "$log" "$artifacts/$name.log"
    printf '%-14s %10s execs  cov %5s  ft %6s  corpus %5s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" \
        "$files" "$verdict" > "$scratch/$name.result"
}

targets=()
while read -r name max_len dict; do
    case $name in ''|'#'*) continue ;; esac
    if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
    targets+=("$name:$max_len:$dict")
done < "$root/fuzz/targets.txt"
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no such target: $*" >&2; exit 2; }

for entry in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
    IFS=: read -r name max_len dict <<< "$entry"
    run_one "$name" "$max_len" "$dict" &
done
wait

failed=0
echo "fuzz: $seconds s per target"
for entry in "${targets[@]}"; do
    result=$scratch/${entry%%:*}.result
    cat "$result"
    grep -q ' FAIL ' "$result" && failed=1
done
exit $failed
