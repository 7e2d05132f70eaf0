#!/usr/bin/env bash
# Soak: the --autoplay bot plays GAMES games back to back in one process for each mode and skill
# (Classic and Time Trial, skills 1 to 3: six processes, JOBS at a time), headless, tapping
# RESTART GAME on every result screen. Every run must end cleanly: exit status 0, no sanitizer
# report, no broken play-field invariant (checked after every frame). The memory each process
# holds is printed every STEP games: a leak shows as growth game after game.
#   scripts/soak.sh [BUILD_DIR] [GAMES] [JOBS] [BOT_FRAMES] [STEP] [MODES]
# The bot rarely loses a Classic game, so it lets go after BOT_FRAMES frames of each game and the
# grid sinks: every game goes through the warning, the save-life offer, game over and the result.
# A Time Trial game ends when the bot has cleared the field. MODES: "classic timetrial" (default).
set -u
build=${1:-build/release}
games=${2:-20}
jobs=${3:-6}
bot_frames=${4:-3000}
step=${5:-100}
modes=${6:-classic timetrial}
program="$(cd "$build" 2>/dev/null && pwd)/desktop/ovivolley"
[ -x "$program" ] || { echo "soak: no program at $program (build it first)" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-soak.XXXXXX")

play_run() {  # mode skill
    local dir="$out/$1-$2" started resting=()
    mkdir -p "$dir"
    [ "$1" = classic ] && resting=(--bot-frames "$bot_frames")
    started=$(date +%s)
    (cd "$dir" && LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" SDL_RENDER_DRIVER=software \
        "$program" --headless --start "$1:$2" --autoplay --games "$games" "${resting[@]}" \
        --seed "$2" --data-dir "$dir/data" > out.log 2> err.log)
    local status=$? seconds=$(( $(date +%s) - started ))
    local ended memory
    ended=$(grep -c '^game [0-9]* ended' "$dir/out.log")
    # The memory held after the first game, every STEP games, and after the last.
    memory=$(awk -v step="$step" -v last="$games" '/^game [0-9]+ ended/ {
        n = $2; if (n == 1 || n % step == 0 || n == last) printf "%s%d:%dK", sep, n, $9; sep = " " }' "$dir/out.log")
    if [ $status -ne 0 ] || [ "$ended" -ne "$games" ] || grep -q 'Sanitizer\|runtime error\|invariant broken' "$dir/err.log"; then
        echo "FAIL $1:$2 (status $status, $ended of $games games, ${seconds}s): $dir/err.log"
    else
        echo "ok   $1:$2 $ended games in ${seconds}s; resident after game $memory"
    fi
}
export -f play_run
export out program root games bot_frames step

for mode in $modes; do
    for skill in 1 2 3; do echo "$mode $skill"; done
done | xargs -P "$jobs" -n 2 bash -c 'play_run "$0" "$1"' | tee "$out/summary.txt"

failed=$(grep -c '^FAIL' "$out/summary.txt")
runs=$(wc -l < "$out/summary.txt")
echo "soak: $runs runs of $games games, $failed failed; logs in $out"
[ "$failed" -eq 0 ]
