#!/usr/bin/env bash
# A long headless session in one process: from the home screen through the level map to
# every level in turn (the map's pages turned to the level's world, its tile tapped, the
# level cleared with its stored solution, back home), all 80 levels again and again, for
# MINUTES of wall time. The game's resident memory (VmRSS) is read every minute and at the
# end, with how far it grew over the last 10 minutes: a leak shows as a steady climb.
#   tools/long_session.sh BUILD_DIR OUT_DIR [MINUTES=30]
# OUT_DIR gets tour.txt (the script), rss.tsv (minute, RSS in kB), the
# game's log and its data and cache folders (the cache is painted before the session, as
# a second start of the game finds it).
set -euo pipefail
build=${1:?usage: long_session.sh BUILD_DIR OUT_DIR [MINUTES]}
out=${2:?usage: long_session.sh BUILD_DIR OUT_DIR [MINUTES]}
minutes=${3:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "$build" && pwd)/app/velmora
[ -x "$game" ] || { echo "long_session: no game at $game" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/data" "$out/cache"
mkdir -p "$out/data/session" "$out/cache"
chmod 700 "$out/cache"
# A player who has reached every level, so each tile of the map opens, has seen every
# piece's tip (the kinds with one, from the piece table) and has had the ending.
tips=$(grep -rho '\.tip = {"[A-Za-z_]*"' "$here/game/scenes" | sed 's/.*"\(.*\)"/\1/' | sort -u |
  awk '{printf ", \"tip_%s\": {\"string\": \"done\"}", $1}')
printf '{"version": 1, "values": {"levelReached": {"int": 80}, "star80": {"int": 3}%s}}\n' "$tips" \
  >"$out/data/session/prefs.json"

levels=80
per_page=10
# One visit of level N from the home screen, made once a level (the help pages and tips of
# a new player's first levels do not show: the player has been everywhere).
visits=()
for ((n = 1; n <= levels; ++n)); do
  file=$(printf '%s/content/solutions/level%02d.txt' "$here" "$n")
  go="tap OnAllLevels"$'\n'"frames 90"$'\n'
  for ((i = 0; i < (n - 1) / per_page; ++i)); do go+="tap onNext"$'\n'"frames 60"$'\n'; done
  go+="tap $n"$'\n'"frames 120"
  # Home from the clear panel, or, where a shot went otherwise than when it was stored,
  # from the pause panel the back key opens (on the clear panel the key does nothing).
  leave="frames 180"$'\n'"back"$'\n'"frames 30"$'\n'"tap OnHome"$'\n'"frames 120"
  visits[n]="$go"$'\n'"$(grep -v -e '^#' -e '^tap OnHelp' -e '^tap PieceTip' "$file")"$'\n'"$leave"
done
# The player's daily gift, collected (with its count-up) by a start before the session;
# then `again` starts the tour over until the time is up.
printf 'frames 60\ntap CollectReward\nframes 400\n' >"$out/gift.txt"
{
  echo "# The long session of tools/long_session.sh: the $levels levels, again and again."
  echo "frames 60"  # the home screen settles
  printf '%s\n' "${visits[@]}"
  echo "again"
} >"$out/tour.txt"

# The art and sounds painted once, as by an earlier start, which collects the gift.
"$game" --headless --ads nofill --script "$out/gift.txt" --data-dir "$out/data/session" --cache-dir "$out/cache" \
  >"$out/gift.log" 2>&1 || { echo "long_session: the start before the session failed (see $out/gift.log)" >&2; exit 1; }

# --ads nofill: the stored solutions were made without ads; no banner or pop-up of the
# simulated ad network stands in the way of their taps and drags.
"$game" --headless --ads nofill --script "$out/tour.txt" --data-dir "$out/data/session" --cache-dir "$out/cache" \
  --dump-state "$out/session.json" >"$out/session.log" 2>&1 &
pid=$!
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }
printf 'minute\trss_kb\n' >"$out/rss.tsv"
start=$(date +%s)
for ((m = 0; m <= minutes; ++m)); do
  while [ $(($(date +%s) - start)) -lt $((m * 60)) ]; do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 1
  done
  kill -0 "$pid" 2>/dev/null || break
  printf '%d\t%s\n' "$m" "$(rss)" | tee -a "$out/rss.tsv"
done
if kill -0 "$pid" 2>/dev/null; then
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  ended="stopped at $minutes minutes"
else
  wait "$pid" && ended="the script ended early (exit 0)" || ended="the game ended early (exit $?, see $out/session.log)"
fi
echo "long_session: $ended"
awk -v m="$minutes" 'NR > 1 { rss[$1] = $2; last = $1 }
  END {
    from = last - 10 < 1 ? 1 : last - 10  # minute 0 is the process before its start
    printf "long_session: RSS %d kB at minute 1, %d kB at minute %d; last 10 minutes (%d..%d): %+d kB\n",
      rss[1], rss[last], last, from, last, rss[last] - rss[from]
  }' "$out/rss.tsv"
