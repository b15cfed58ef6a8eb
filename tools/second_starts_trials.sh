#!/usr/bin/env bash
# A running game saving over and over (the sound switch toggled every few frames) while
# another game starts on the same data folder N times: a start's clean-up of leftover
# temp files must never take the running game's temp file from under its rename. Prints
# the running game's failed saves ("could not save" lines) and whether every start ran.
#   tools/second_starts_trials.sh BUILD_DIR [STARTS]
set -euo pipefail
build=${1:?usage: second_starts_trials.sh BUILD_DIR [STARTS]}
starts=${2:-37}
game=$(cd "$build" && pwd)/app/velmora
[ -x "$game" ] || { echo "second_starts_trials: no game at $game" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cache="$work/cache" data="$work/data"
"$game" --headless --frames 1 --data-dir "$work/warm" --cache-dir "$cache" >/dev/null 2>&1
mkdir -p "$data"
cat > "$data/prefs.json" <<'JSON'
{"version": 1, "values": {"adss": {"string": "done"}, "Sound": {"int": 1}, "Music": {"int": 1},
 "QUARN_NEXT_DAILY_REWARD_TIME": {"string": "2840000000000000000"}}}
JSON
{ printf 'frames 5\ntap OnSetting\nframes 2\n'; for ((i = 0; i < 20000; i++)); do printf 'tap onSound\nframes 1\n'; done; } > "$work/toggle.txt"
startA() {
  "$game" --headless --data-dir "$data" --cache-dir "$cache" --script "$work/toggle.txt" >>"$work/a.log" 2>&1 &
  a=$!
  sleep 0.05
}
: > "$work/a.log"
startA
failedStarts=0
for ((s = 1; s <= starts; s++)); do
  kill -0 "$a" 2>/dev/null || startA  # a new running game when the last one's script is done
  "$game" --headless --frames 1 --data-dir "$data" --cache-dir "$cache" >"$work/b.log" 2>&1 || failedStarts=$((failedStarts + 1))
done
kill "$a" 2>/dev/null || true
wait "$a" 2>/dev/null || true
failed=$(grep -c "could not save" "$work/a.log" || true)
echo "$starts second starts ($failedStarts failed) during the running game's saves:" \
     "$failed failed save streak(s) logged by the running game (one line a streak)"
grep -m3 "could not save" "$work/a.log" || true
