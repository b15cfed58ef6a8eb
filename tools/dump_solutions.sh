#!/usr/bin/env bash
# Replays every stored three-star solution headless, each in a fresh data folder, and keeps
# each run's state dump: two trees made by two builds compare with `diff -r`, which is how a
# change that must not alter play (a refactor, a memory change) shows that it did not.
#   tools/dump_solutions.sh BUILD_DIR OUT_DIR [JOBS]
# The art cache is shared between the runs (OUT_DIR/.cache), so only the first one paints.
set -euo pipefail
build=${1:?usage: dump_solutions.sh BUILD_DIR OUT_DIR [JOBS]}
out=${2:?usage: dump_solutions.sh BUILD_DIR OUT_DIR [JOBS]}
jobs=${3:-4}
here=$(cd "$(dirname "$0")/.." && pwd)
game=$(cd "$build" && pwd)/app/velmora
[ -x "$game" ] || { echo "dump_solutions: no game at $game" >&2; exit 2; }
mkdir -p "$out/.cache" "$out/.data"
out=$(cd "$out" && pwd)
# Paint the cache once before the parallel runs.
"$game" --headless --frames 1 --data-dir "$out/.data/warm" --cache-dir "$out/.cache" >/dev/null
run() { # SOLUTION_FILE
  local file=$1 name n
  name=$(basename "$file" .txt)
  n=$((10#${name#level}))
  rm -rf "$out/.data/$name"
  if ! "$game" --headless --scene $((n + 1)) --script "$file" --data-dir "$out/.data/$name" \
      --cache-dir "$out/.cache" --dump-state "$out/$name.json" >"$out/.data/$name.log" 2>&1; then
    echo "dump_solutions: $name failed (see $out/.data/$name.log)" >&2
    return 1
  fi
}
export -f run
export game out
ls "$here"/content/solutions/level*.txt | xargs -P "$jobs" -I{} bash -c 'run "$@"' _ {}
echo "dump_solutions: $(ls "$out"/level*.json | wc -l) dumps in $out"
