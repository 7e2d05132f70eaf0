#!/usr/bin/env bash
# A corpus of seeded games, to show that a change meant to keep play exactly as it is does: both
# modes at every skill, played by the bot and by scripted touches (taps and drags laid out by a
# fixed pseudo-random sequence), each game dumped with its node tree every DUMP_EVERY frames up
# to FRAMES, and its replay recorded. Record it with the build before the change and with the
# build after it, then compare: every dump must be byte-identical, and every replay of the
# earlier build must still verify with the later one.
#
# Usage: scripts/play-corpus.sh record BUILD_DIR OUT_DIR   (BUILD_DIR like build/default)
#        scripts/play-corpus.sh compare OLD_OUT NEW_OUT BUILD_DIR
# Environment: FRAMES (20000), DUMP_EVERY (1000), BOT_SEEDS (4), TOUCH_SEEDS (3), JOBS (nproc).
set -euo pipefail

FRAMES=${FRAMES:-20000}
DUMP_EVERY=${DUMP_EVERY:-1000}
BOT_SEEDS=${BOT_SEEDS:-4}
TOUCH_SEEDS=${TOUCH_SEEDS:-3}
JOBS=${JOBS:-$(nproc)}

usage() { sed -n '9,11s/^# \{0,1\}//p' "$0" >&2; exit 2; }

# The script of one game: `bot` lets the bot play; `touch` aims and fires by taps and drags
# whose points and pauses come from a linear congruential sequence seeded by the game's seed.
# A dump is written each time about DUMP_EVERY more frames have been waited for (the touches'
# own frames aside, which are the same in every build).
game_script() {
  local kind=$1 seed=$2 out=$3
  awk -v kind="$kind" -v seed="$seed" -v frames="$FRAMES" -v every="$DUMP_EVERY" -v out="$out" '
    function next_random(n) { state = (state * 1103515245 + 12345) % 2147483648; return state % n }
    BEGIN {
      state = seed
      if (kind == "bot") print "autoplay on"
      waited = 0; dumps = 0
      while (waited < frames) {
        if (kind == "bot") step = every
        else {
          step = 30 + next_random(60)
          if (next_random(3) == 0) {
            printf "drag %d %d %d %d 0.%d\n", 40 + next_random(240), 120 + next_random(300),
                   40 + next_random(240), 60 + next_random(60), 1 + next_random(5)
          } else printf "tap %d %d\n", 20 + next_random(280), 100 + next_random(400)
        }
        print "frames " step
        waited += step
        if (waited >= (dumps + 1) * every) printf "dump %s/dump-%03d.json\n", out, ++dumps
      }
      print "quit"
    }'
}

record_game() {
  local program=$1 out=$2 mode=$3 skill=$4 kind=$5 seed=$6
  local name=$mode-$skill-$kind-$seed
  local dir=$out/$name work
  mkdir -p "$dir"
  work=$(mktemp -d)
  game_script "$kind" "$seed" "$dir" > "$work/script.txt"
  if ! "$program" --headless --no-service --skip-guide --tree --seed "$seed" --start "$mode:$skill" \
      --data-dir "$work/data" --record "$dir/game.replay" --script "$work/script.txt" >"$dir/stdout.txt" 2>"$dir/stderr.txt"; then
    echo "play-corpus: $name failed (see $dir/stderr.txt)" >&2
  fi
  rm -rf "$work"
  echo "$name"
}

record() {
  local build=$1 out=$2
  local program=$build/desktop/ovivolley
  [ -x "$program" ] || { echo "play-corpus: no program at $program" >&2; exit 1; }
  mkdir -p "$out"
  git -C "$(dirname "$0")" rev-parse HEAD > "$out/commit.txt" 2>/dev/null || true
  export -f game_script record_game
  export FRAMES DUMP_EVERY
  for mode in classic timetrial; do
    for skill in 1 2 3; do
      for ((s = 1; s <= BOT_SEEDS; s++)); do echo "$program $out $mode $skill bot $((s * 7919))"; done
      for ((s = 1; s <= TOUCH_SEEDS; s++)); do echo "$program $out $mode $skill touch $((s * 104729))"; done
    done
  done | xargs -P "$JOBS" -L 1 bash -c 'record_game "$@"' _ | awk '{ n++ } END { print n " games recorded" }'
}

compare() {
  local old=$1 new=$2 build=$3
  local differ=0 games=0 refused=0
  for dir in "$old"/*/; do
    local name
    name=$(basename "$dir")
    games=$((games + 1))
    if ! diff -rq -x stderr.txt -x stdout.txt -x game.replay "$dir" "$new/$name" >/dev/null; then
      echo "differs: $name"
      differ=$((differ + 1))
    fi
    if [ -f "$dir/game.replay" ] && ! "$build/desktop/ovivolley" --headless --replay "$dir/game.replay" --verify >/dev/null 2>&1; then
      echo "does not verify: $name"
      refused=$((refused + 1))
    fi
  done
  echo "$games games: $differ with differing dumps, $refused replays not verified"
  [ "$differ" -eq 0 ] && [ "$refused" -eq 0 ]
}

case ${1:-} in
  record) [ $# -eq 3 ] || usage; record "$2" "$3" ;;
  compare) [ $# -eq 4 ] || usage; compare "$2" "$3" "$4" ;;
  *) usage ;;
esac
