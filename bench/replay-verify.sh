#!/usr/bin/env bash
# What verifying a 5-minute game costs: two games are recorded by the game itself (a bot's
# Classic game, and a scripted Time Trial whose finger drags the aim most of the time, about
# 7,000 touch events in 5 minutes), then each is verified headless as the service's verifiers do.
# Prints, for each, the game's length, the replay's size raw and gzip-compressed, and the
# verification's CPU seconds (user + system), its speed against real time and its peak memory.
#   bench/replay-verify.sh [BUILD_DIR]   (default build/release)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
game=$build/desktop/ovivolley
[ -x "$game" ] || { echo "replay-verify: no $game (build it first)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "replay-verify: needs /usr/bin/time (Debian's time)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-replay-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# A Time Trial (its grid stands still, so random shots cannot lose it): 150 presses above the
# launcher, each dragged for 0.75 s (a move every frame) and let go, 1.25 s apart, about 7,000
# touch events in 5 minutes; then the bot clears what is left. The points are fixed, so every
# run plays the same game.
awk 'BEGIN {
    srand(26); print "frames 5"
    for (i = 0; i < 150; i++) {
        x1 = 40 + int(rand() * 240); y1 = 250 + int(rand() * 200)
        x2 = 40 + int(rand() * 240); y2 = 250 + int(rand() * 200)
        printf "drag %d %d %d %d 0.75\nwait 1.25\n", x1, y1, x2, y2
    }
    print "autoplay on\nwait 300"
}' > "$work/drags.txt"

record() {  # NAME ARGS...: one game recorded into $work/NAME.replay
    local name=$1; shift
    "$game" --headless --no-service --skip-guide --data-dir "$work/data-$name" --record "$work/$name.replay" "$@" \
        > /dev/null 2> "$work/$name.log" || { tail -5 "$work/$name.log" >&2; exit 1; }
}
record bot --start classic:2 --autoplay --bot-frames 15000 --games 1
record drags --start timetrial:2 --seed 26 --script "$work/drags.txt"

printf '%-28s %8s %8s %10s %10s %9s %10s %9s %s\n' game frames events "raw B" "gzip B" "CPU s" "x realtime" "peak MiB" verdict
for name in bot drags; do
    file=$work/$name.replay
    frames=$(head -1 "$file" | sed 's/.*"frames":\([0-9]*\).*/\1/')
    events=$(( $(wc -l < "$file") - 2 ))
    raw=$(wc -c < "$file")
    packed=$(gzip -9c "$file" | wc -c)
    /usr/bin/time -f '%U %S %M' -o "$work/$name.time" "$game" --headless --replay "$file" --verify > "$work/$name.verdict" || true
    read -r user system peak < "$work/$name.time"
    cpu=$(echo "$user + $system" | bc -l)
    speed=$(echo "$frames / 60 / ($cpu + 0.0001)" | bc -l)
    verdict=$(sed 's/.*"verdict":"\([^"]*\)".*/\1/' "$work/$name.verdict")
    label=$([ "$name" = bot ] && echo "bot, Classic normal" || echo "dragging finger, Time Trial")
    printf '%-28s %8d %8d %10d %10d %9.2f %10.0f %9.1f %s\n' "$label" "$frames" "$events" "$raw" "$packed" "$cpu" "$speed" \
        "$(echo "$peak / 1024" | bc -l)" "$verdict"
done
