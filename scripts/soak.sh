#!/usr/bin/env bash
# Soak: the --autoplay bot plays GAMES games at each skill, one run (one seed) per game, headless,
# and every run must end cleanly: exit status 0, no sanitizer report, no broken play-field
# invariant. Meant for the asan build.
#   scripts/soak.sh [BUILD_DIR] [MODE] [GAMES] [FRAMES] [JOBS]
#   MODE is a --start scene taking a skill (classic, timetrial); the bot plays FRAMES frames.
# The bot rarely loses a Classic game, so there it then lets go and the grid sinks: every
# Classic run goes through the warning, the save-life offer, game over and the result.
set -u
build=${1:-build/asan}
mode=${2:-classic}
games=${3:-20}
frames=${4:-30000}
jobs=${5:-4}
program="$(cd "$build" 2>/dev/null && pwd)/desktop/ovivolley"
[ -x "$program" ] || { echo "soak: no program at $program (build it first)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-soak.XXXXXX")
if [ "$mode" = classic ]; then
    printf 'frames %s\nautoplay off\nwait 300\ndump end.json\n' "$frames" > "$out/script.txt"
else
    printf 'frames %s\ndump end.json\n' "$frames" > "$out/script.txt"
fi

play_one() {  # skill seed
    local dir="$out/$mode-$1-$2"
    mkdir -p "$dir"
    (cd "$dir" && LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" SDL_RENDER_DRIVER=software \
        "$program" --headless --start "$mode:$1" --autoplay --seed "$2" --data-dir "$dir/data" \
        --script "$out/script.txt" > out.log 2> err.log)
    local status=$?
    local ended=no
    grep -q '"is\(GameOver\|Finished\)" *: *true\|ResultScene' "$dir/end.json" 2>/dev/null && ended=yes
    if [ $status -ne 0 ] || grep -q 'Sanitizer\|runtime error\|invariant broken' "$dir/err.log"; then
        echo "FAIL $mode:$1 seed $2 (status $status): $dir/err.log"
    else
        echo "ok   $mode:$1 seed $2 ended=$ended"
    fi
}
export -f play_one
export out mode program root

for skill in 1 2 3; do
    for seed in $(seq 1 "$games"); do echo "$skill $seed"; done
done | xargs -P "$jobs" -n 2 bash -c 'play_one "$0" "$1"' | tee "$out/summary.txt"

failed=$(grep -c '^FAIL' "$out/summary.txt")
ended=$(grep -c 'ended=yes' "$out/summary.txt")
echo "soak: $((games * 3)) runs, $ended games played to their end, $failed failed; logs in $out"
[ "$failed" -eq 0 ]
