#!/usr/bin/env bash
# Windowed benchmark: what the running game costs in a real (virtual) X window.
#
# On a private Xvfb server it starts Ovivolley in a series of scenes (still menu, pause screen,
# result scene, daily-bonus pop-up, bot-played Classic and Time Trial games, an untouched Time
# Trial), each at the frames 480x640 and 720x1280. For each run it waits for the window, lets the
# game settle, then measures over a fixed window:
#   CPU   utime+stime (+ cutime+cstime, so reaped children count too) from /proc/PID/stat of the
#         whole process tree, all threads, divided by CLK_TCK and the wall time: % of one core;
#   peak  VmHWM from /proc/PID/status (summed over the tree), in MiB.
# After each of our runs the peer, frozen-bubble (640x480 windowed, the same pixel count as
# 480x640), runs the matching scene: its still menu for our still scenes, a solo game fired and
# aimed by xdotool for our game scenes; so machine noise hits both alike. It also measures the
# time to the first window and the first drawn frame (printed by the game with
# OVIVOLLEY_TIMING=1, "n/a" when absent) and the wall time of a headless start-up.
#
# Usage: bench/windowed/run.sh [--repeat N] [--renderer auto|gpu|software] [--program PATH]
#                              [--csv FILE] [--settle S] [--measure M] [--peer PATH|none]
#                              [--only NAME[,NAME...]] [--sizes WxH[,WxH...]]
# --only and --sizes keep some scenarios (by the names in the table) and frames, for a quick look.
# Prints a Markdown table on standard output; progress goes to standard error.
# Needs Xvfb and xdotool; uses frozen-bubble and hyperfine when installed. No network.

# shellcheck disable=SC2046,SC2086 # lists of pids and of values are split into words on purpose

set -u -o pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)

PROGRAM="$ROOT/build/release/desktop/ovivolley"
RENDERER=auto
REPEAT=3
SETTLE=4
MEASURE=10
CSV_OUT=""
PEER=/usr/games/frozen-bubble
SIZES=(480x640 720x1280)
PEER_SIZE=640x480
WINDOW_TIMEOUT=20 # seconds to wait for a window before giving the run up

# name | peer scene | data dir | arguments
# data dir "primed": a first start has already taken the daily bonus, so the menu shows no pop-up.
# Play scenes skip the first-game guide, which would otherwise hold a fresh data dir's game still.
SCENARIOS=(
    "menu|menu|primed|--start menu"
    "pause|menu|fresh|--start settings:0"
    "result|menu|fresh|--start result-classic:2,95,4,1,2,12340"
    "popup|menu|fresh|--start menu"
    "classic-bot|game|fresh|--start classic:2 --autoplay --seed 7 --skip-guide"
    "timetrial-bot|game|fresh|--start timetrial:2 --autoplay --seed 7 --skip-guide"
    "timetrial-idle|game|fresh|--start timetrial:2 --skip-guide"
)

CLK_TCK=$(getconf CLK_TCK)
WORK=""          # temporary folder of this run
XVFB_PID=""
LIVE_PIDS=()     # processes started and not yet stopped (games, peer, key driver)
declare -A RESULTS # "who|scenario|size|metric" -> space-separated values, one per repeat

log() { printf '%s\n' "$*" >&2; }
die() { log "run.sh: $*"; exit 1; }

usage() {
    sed -n '/^# Usage:/,/^# Needs/p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'
}

keep_scenarios() { # comma-separated names
    local wanted=",$1," entry kept=()
    for entry in "${SCENARIOS[@]}"; do
        [[ $wanted == *",${entry%%|*},"* ]] && kept+=("$entry")
    done
    [ ${#kept[@]} -gt 0 ] || die "--only names none of the scenarios: $1"
    SCENARIOS=("${kept[@]}")
}

parse_args() {
    while [ $# -gt 0 ]; do
        case "$1" in
            --repeat) REPEAT=${2:?}; shift ;;
            --renderer) RENDERER=${2:?}; shift ;;
            --program) PROGRAM=${2:?}; shift ;;
            --csv) CSV_OUT=${2:?}; shift ;;
            --settle) SETTLE=${2:?}; shift ;;
            --measure) MEASURE=${2:?}; shift ;;
            --peer) PEER=${2:?}; shift ;;
            --only) keep_scenarios "${2:?}"; shift ;;
            --sizes) IFS=, read -r -a SIZES <<<"${2:?}"; shift ;;
            --help | -h) usage; exit 0 ;;
            *) usage >&2; die "unknown option: $1" ;;
        esac
        shift
    done
    [[ $REPEAT =~ ^[1-9][0-9]*$ ]] || die "--repeat wants a positive whole number"
    [[ $RENDERER =~ ^(auto|gpu|software)$ ]] || die "--renderer wants auto, gpu or software"
    [ -x "$PROGRAM" ] || die "no program at $PROGRAM (build it: cmake --preset release && cmake --build --preset release)"
    command -v Xvfb >/dev/null || die "Xvfb is not installed (apt-get install xvfb)"
    command -v xdotool >/dev/null || die "xdotool is not installed (apt-get install xdotool)"
    if [ "$PEER" != none ] && [ ! -x "$PEER" ]; then
        log "No peer at $PEER: the peer scenarios are skipped."
        PEER=none
    fi
}

# --- processes ---------------------------------------------------------------------------------

# The pid and every descendant of it, one a line.
tree_pids() {
    ps -e -o pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2 }
        END {
            keep[root] = 1; print root
            do { added = 0
                 for (p in parent) if (!(p in keep) && (parent[p] in keep)) { keep[p] = 1; print p; added = 1 }
            } while (added)
        }'
}

forget_pid() {
    local pid=$1 kept=() p
    for p in "${LIVE_PIDS[@]}"; do [ "$p" = "$pid" ] || kept+=("$p"); done
    LIVE_PIDS=("${kept[@]}")
}

# SIGTERM to the process and its descendants, up to 3 s to end, then SIGKILL.
stop_process() {
    local pid=$1 pids waited=0
    pids=$(tree_pids "$pid")
    kill -TERM $pids 2>/dev/null
    while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ]; do
        if [ $waited -ge 30 ]; then
            log "  pid $pid did not end within 3 s of SIGTERM: SIGKILL"
            kill -KILL $pids 2>/dev/null
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    wait "$pid" 2>/dev/null
    forget_pid "$pid"
}

cleanup() {
    local pid
    for pid in "${LIVE_PIDS[@]}"; do stop_process "$pid"; done
    if [ -n "$XVFB_PID" ]; then
        kill -TERM "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    [ -n "$WORK" ] && rm -rf "$WORK"
}

start_xvfb() {
    local n
    for n in $(seq 90 199); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        local tries=0
        while [ ! -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null && [ $tries -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
            export DISPLAY=":$n"
            log "Xvfb on $DISPLAY (pid $XVFB_PID)"
            return
        fi
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
    done
    die "could not start Xvfb on any display from :90 to :199"
}

# --- measuring ---------------------------------------------------------------------------------

# Clock ticks used so far by the processes given (fields 14 to 17 of /proc/PID/stat).
cpu_ticks() {
    local total=0 pid stat rest fields
    for pid in "$@"; do
        stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
        rest=${stat##*) } # the name (field 2) may hold spaces: fields 3... follow its ')'
        read -r -a fields <<<"$rest"
        total=$((total + fields[11] + fields[12] + fields[13] + fields[14]))
    done
    echo $total
}

peak_kib() {
    local total=0 pid kib
    for pid in "$@"; do
        kib=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
        total=$((total + ${kib:-0}))
    done
    echo $total
}

now_ns() { date +%s%N; }

# Waits for a window whose name matches; prints its id, or fails after WINDOW_TIMEOUT s.
wait_window() {
    local name=$1 pid=$2 deadline=$(($(date +%s) + WINDOW_TIMEOUT)) id
    while [ "$(date +%s)" -lt $deadline ]; do
        kill -0 "$pid" 2>/dev/null || return 1
        id=$(xdotool search --name "$name" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    return 1
}

window_size() {
    xdotool getwindowgeometry "$1" 2>/dev/null | awk '/Geometry:/ { print $2 }'
}

# Measures the running process tree of pid over MEASURE s: prints "CPU% peak-MiB".
measure_tree() {
    local pid=$1 t0 t1 c0 c1
    c0=$(cpu_ticks $(tree_pids "$pid"))
    t0=$(now_ns)
    sleep "$MEASURE"
    local pids
    pids=$(tree_pids "$pid")
    c1=$(cpu_ticks $pids)
    t1=$(now_ns)
    kill -0 "$pid" 2>/dev/null || return 1
    awk -v dc=$((c1 - c0)) -v dt=$((t1 - t0)) -v hz="$CLK_TCK" -v kib="$(peak_kib $pids)" \
        'BEGIN { printf "%.1f %.1f\n", 100 * dc / hz / (dt / 1e9), kib / 1024 }'
}

# --- the runs ----------------------------------------------------------------------------------

record() { RESULTS["$1"]+="$2 "; }

csv_line() {
    local IFS=,
    echo "$*" >>"$WORK/raw.csv"
}

timing_ms() { # file, "window open" | "first frame shown"
    sed -n "s/.*timing: $2 after \([0-9][0-9]*\) ms.*/\1/p" "$1" | head -n 1 | grep . || echo n/a
}

# One run of ours: repeat, scenario line, size.
run_ours() {
    local rep=$1 entry=$2 size=$3 name peer dirkind args
    IFS='|' read -r name peer dirkind args <<<"$entry"
    local data="$WORK/data-$name-$size-$rep" errlog="$WORK/ours-$name-$size-$rep.err"
    mkdir -p "$data"
    if [ "$dirkind" = primed ] &&
        ! "$PROGRAM" --headless --start menu --frames 3000 --data-dir "$data" --renderer "$RENDERER" \
            >"$WORK/prime.log" 2>&1; then
        log "  priming the data dir failed (see below); the menu may show the daily-bonus pop-up"
        tail -n 5 "$WORK/prime.log" >&2
    fi
    OVIVOLLEY_TIMING=1 "$PROGRAM" $args --screen "$size" --data-dir "$data" --renderer "$RENDERER" \
        >"$WORK/ours.out" 2>"$errlog" &
    local pid=$!
    LIVE_PIDS+=("$pid")
    local win geometry=n/a result="fail fail"
    if win=$(wait_window '^Ovivolley$' "$pid"); then
        sleep "$SETTLE"
        geometry=$(window_size "$win")
        result=$(measure_tree "$pid") || result="fail fail"
    fi
    stop_process "$pid"
    if [ "$result" = "fail fail" ]; then
        log "  our $name at $size failed; the end of its standard error:"
        grep -v '^ALSA lib' "$errlog" | tail -n 5 >&2
    fi
    local cpu mib wms fms
    read -r cpu mib <<<"$result"
    wms=$(timing_ms "$errlog" "window open")
    fms=$(timing_ms "$errlog" "first frame shown")
    record "ours|$name|$size|cpu" "$cpu"
    record "ours|$name|$size|mib" "$mib"
    record "ours|$name|$size|window" "$geometry"
    record "ours|$name|$size|first_window" "$wms"
    record "ours|$name|$size|first_frame" "$fms"
    csv_line "$rep" ours "$name" "$size" "$RENDERER" "$geometry" "$cpu" "$mib" "$wms" "$fms" "" ""
    log "  ours  $name $size (window $geometry): CPU $cpu %, peak $mib MiB"
}

# Keeps a peer game going with its default keys for player 1 (Left and Right aim, Up fires):
# aims left and right by varying amounts and fires, about every 1.5 s.
drive_peer() {
    local win=$1 holds=(0.10 0.25 0.15 0.35 0.20 0.30) i=0 key
    trap 'xdotool keyup Left Right Up 2>/dev/null; exit 0' TERM
    xdotool windowfocus --sync "$win" 2>/dev/null
    while :; do
        if [ $((i % 2)) -eq 0 ]; then key=Right; else key=Left; fi
        xdotool keydown $key; sleep "${holds[i % 6]}"; xdotool keyup $key
        xdotool keydown Up; sleep 0.05; xdotool keyup Up
        sleep "$(awk -v h="${holds[i % 6]}" 'BEGIN { print 1.45 - h }')"
        i=$((i + 1))
    done
}

# One run of the peer: repeat, peer scene (menu|game), the scenario and size it is paired with.
run_peer() {
    local rep=$1 scene=$2 pair=$3
    local home="$WORK/peer-home-$rep-$pair" opts=(--no-fullscreen --no-sound)
    [ "$scene" = game ] && opts+=(--solo)
    mkdir -p "$home"
    HOME="$home" "$PEER" "${opts[@]}" >"$WORK/peer.out" 2>&1 &
    local pid=$!
    LIVE_PIDS+=("$pid")
    local win driver="" geometry=n/a result="fail fail"
    if win=$(wait_window '^Frozen-Bubble' "$pid"); then
        if [ "$scene" = game ]; then
            drive_peer "$win" </dev/null >/dev/null 2>&1 &
            driver=$!
            LIVE_PIDS+=("$driver")
        fi
        sleep "$SETTLE"
        geometry=$(window_size "$win")
        result=$(measure_tree "$pid") || result="fail fail"
    fi
    [ -n "$driver" ] && stop_process "$driver"
    stop_process "$pid"
    [ "$result" = "fail fail" ] && { log "  the peer's $scene failed:"; tail -n 5 "$WORK/peer.out" >&2; }
    local cpu mib
    read -r cpu mib <<<"$result"
    record "peer|$pair|cpu" "$cpu"
    csv_line "$rep" peer "peer-$scene" "$PEER_SIZE" "" "$geometry" "$cpu" "$mib" "" "" "" "$pair"
    log "  peer  $scene $PEER_SIZE (window $geometry): CPU $cpu %, peak $mib MiB"
}

# Wall time of a headless start-up with a fresh data dir, 5 times; records the milliseconds.
run_headless_startup() {
    local data="$WORK/data-headless" ms
    local cmd=("$PROGRAM" --headless --no-service --frames 1 --data-dir "$data" --renderer "$RENDERER")
    if command -v hyperfine >/dev/null && command -v python3 >/dev/null; then
        local quoted
        quoted=$(printf '%q ' "${cmd[@]}")
        if hyperfine --runs 5 --style none --prepare "rm -rf '$data' && mkdir '$data'" \
            --export-json "$WORK/hyperfine.json" "$quoted" >/dev/null 2>"$WORK/hyperfine.err"; then
            ms=$(python3 -c 'import json, sys
for t in json.load(open(sys.argv[1]))["results"][0]["times"]: print(round(t * 1000, 1))' \
                "$WORK/hyperfine.json")
        else
            log "  hyperfine failed: $(tail -n 1 "$WORK/hyperfine.err")"
        fi
        STARTUP_TOOL=hyperfine
    else
        local i t0
        for i in 1 2 3 4 5; do
            rm -rf "$data" && mkdir "$data"
            t0=$(now_ns)
            "${cmd[@]}" >/dev/null 2>&1 || { log "  headless start-up failed"; continue; }
            ms+="$(awk -v d=$(($(now_ns) - t0)) 'BEGIN { printf "%.1f", d / 1e6 }') "
        done
        STARTUP_TOOL="date +%s%N"
    fi
    local m
    for m in $ms; do
        record "ours|headless|-|startup" "$m"
        csv_line "" ours headless-startup "" "$RENDERER" "" "" "" "" "" "$m" ""
    done
}

# --- the report --------------------------------------------------------------------------------

median() { # of the numbers among the words given; n/a when there are none
    printf '%s\n' "$@" | grep -E '^[0-9]+(\.[0-9]+)?$' | sort -g |
        awk '{ v[NR] = $1 } END {
            if (NR == 0) { print "n/a"; exit }
            if (NR % 2) printf "%.1f\n", v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

values() { echo "${RESULTS[$1]:-}"; }

with_ms() { if [ "$1" = n/a ]; then echo n/a; else echo "$1 ms"; fi; }

print_report() {
    local entry name peer dirkind args size
    echo "Ovivolley windowed benchmark: renderer $RENDERER, $REPEAT repeat(s), settle $SETTLE s, measure $MEASURE s;"
    echo "medians; CPU in % of one core; peer: ${PEER_LABEL}."
    echo
    echo "| scenario | frame | window | ours CPU % | ours peak MiB | peer scene | peer CPU % | ours/peer |"
    echo "|---|---|---|---:|---:|---|---:|---:|"
    for entry in "${SCENARIOS[@]}"; do
        IFS='|' read -r name peer dirkind args <<<"$entry"
        for size in "${SIZES[@]}"; do
            local cpu mib win pcpu ratio=n/a peer_name="$peer"
            cpu=$(median $(values "ours|$name|$size|cpu"))
            mib=$(median $(values "ours|$name|$size|mib"))
            win=$(values "ours|$name|$size|window" | tr ' ' '\n' | grep -E '^[0-9]+x[0-9]+$' | sort -u | paste -sd/ -)
            pcpu=$(median $(values "peer|$name-$size|cpu"))
            [ "$PEER" = none ] && peer_name="skipped" && pcpu=n/a
            if [ "$cpu" != n/a ] && [ "$pcpu" != n/a ]; then
                ratio=$(awk -v a="$cpu" -v b="$pcpu" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }')
            fi
            echo "| $name | $size | ${win:-n/a} | $cpu | $mib | $peer_name | $pcpu | $ratio |"
        done
    done
    echo
    echo "- first window (menu, 480x640, OVIVOLLEY_TIMING=1): $(with_ms "$(median $(values "ours|menu|480x640|first_window"))")"
    echo "- first frame shown (menu, 480x640, OVIVOLLEY_TIMING=1): $(with_ms "$(median $(values "ours|menu|480x640|first_frame"))")"
    echo "- headless start-up (--headless --no-service --frames 1, median of 5 by $STARTUP_TOOL): $(with_ms "$(median $(values "ours|headless|-|startup"))")"
}

program_stamp() { stat -c '%Y %s' "$PROGRAM" 2>/dev/null; }

main() {
    parse_args "$@"
    WORK=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-windowed.XXXXXX")
    trap cleanup EXIT
    trap 'log "interrupted"; exit 130' INT TERM
    echo "repeat,who,scenario,size,renderer,window,cpu_pct,peak_mib,first_window_ms,first_frame_ms,startup_ms,paired_with" >"$WORK/raw.csv"
    PEER_LABEL="none"
    [ "$PEER" != none ] && PEER_LABEL="$(basename "$PEER") $PEER_SIZE windowed, no sound; game = --solo fired by xdotool"
    local stamp started=$SECONDS
    stamp=$(program_stamp)
    start_xvfb
    log "Program: $PROGRAM"
    local rep entry size name peer rest
    for rep in $(seq 1 "$REPEAT"); do
        for entry in "${SCENARIOS[@]}"; do
            IFS='|' read -r name peer rest <<<"$entry"
            for size in "${SIZES[@]}"; do
                log "[repeat $rep/$REPEAT] $name at $size"
                run_ours "$rep" "$entry" "$size"
                [ "$PEER" != none ] && run_peer "$rep" "$peer" "$name-$size"
            done
        done
    done
    log "Headless start-up"
    run_headless_startup
    [ "$(program_stamp)" = "$stamp" ] || log "Warning: $PROGRAM changed during the run; the figures mix builds."
    print_report
    [ -n "$CSV_OUT" ] && cp "$WORK/raw.csv" "$CSV_OUT" && log "Raw numbers: $CSV_OUT"
    log "Done in $((SECONDS - started)) s."
}

main "$@"
