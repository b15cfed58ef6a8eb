#!/usr/bin/env bash
# Two games on one data folder, N times: A clears level 5 (its stored solution) while B
# buys ball 2 in the store, both started at once from the same save (level 5 reached, 500
# coins). Odd trials B buys at once, even ones after 600 frames, so either may write last.
# Prints one line a trial and the counts of trials that kept the clear, the purchase and
# both. The suite runs a short form (TwoGamesOneSave); this is the long count.
#   tools/two_games_trials.sh BUILD_DIR [TRIALS]
set -euo pipefail
build=${1:?usage: two_games_trials.sh BUILD_DIR [TRIALS]}
trials=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "$build" && pwd)/app/velmora
[ -x "$game" ] || { echo "two_games_trials: no game at $game" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cache="$work/cache"
"$game" --headless --frames 1 --data-dir "$work/warm" --cache-dir "$cache" >/dev/null 2>&1
clear=0 bought=0 both=0
for ((t = 1; t <= trials; t++)); do
  data="$work/data"
  rm -rf "$data" && mkdir -p "$data"
  cat > "$data/prefs.json" <<'JSON'
{"version": 1, "values": {"coins": {"int": 500}, "levelReached": {"int": 5}, "adss": {"string": "done"},
 "Sound": {"int": 1}, "Music": {"int": 1}, "ball1": {"string": "isAvailable"},
 "QUARN_NEXT_DAILY_REWARD_TIME": {"string": "2840000000000000000"}}}
JSON
  wait_frames=$(( t % 2 ? 3 : 600 ))
  printf 'frames %d\ntap Onstore\nframes 2\ntap 2\nframes 2\n' "$wait_frames" > "$work/buy.txt"
  "$game" --headless --data-dir "$data" --cache-dir "$cache" --scene 6 \
      --script "$here/content/solutions/level05.txt" >"$work/a.log" 2>&1 &
  a=$!
  "$game" --headless --data-dir "$data" --cache-dir "$cache" --script "$work/buy.txt" >"$work/b.log" 2>&1 &
  b=$!
  wait "$a" || { echo "trial $t: A failed"; cat "$work/a.log"; }
  wait "$b" || { echo "trial $t: B failed"; cat "$work/b.log"; }
  file=$(tr -d ' \n' < "$data/prefs.json")
  kc=0 kb=0
  [[ $file == *'"levelReached":{"int":6}'* && $file == *'"star5":{"int":3}'* ]] && kc=1
  [[ $file == *'"ball2":{"string":"isAvailable"}'* ]] && kb=1
  coins=$(grep -o '"coins": {"int": -\?[0-9]*' "$data/prefs.json" | grep -o -- '-\?[0-9]*$' || true)
  clear=$((clear + kc)); bought=$((bought + kb)); both=$((both + (kc & kb)))
  echo "trial $t (B buys after $wait_frames frames): clear $([ $kc = 1 ] && echo kept || echo LOST)," \
       "purchase $([ $kb = 1 ] && echo kept || echo LOST), coins $coins (both kept: 410)"
done
echo "kept the clear in $clear/$trials, the purchase in $bought/$trials, both in $both/$trials"
