#!/usr/bin/env bash
# Lets the hunting bot play every level with every rifle and seeds 1 to 5 (240 headless runs, at most 4 at
# a time) and prints one line per level: runs won out of runs played, and how many won runs ended with the
# bullet camera. Set LONGSHOT_BIN to sweep another build of the game; SWEEP_LOG keeps every run's result line.
set -euo pipefail
cd "$(dirname "$0")/.."

game=${LONGSHOT_BIN:-}
if [ -z "$game" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j 3 >/dev/null
  game=build/release/app/longshot
fi
[ -x "$game" ] || { echo "sweep: no game at $game" >&2; exit 2; }

export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" SWEEP_GAME="$game" SWEEP_OUT="$work"

run_one() {
  local level=$1 rifle=$2 seed=$3 line
  line=$("$SWEEP_GAME" --headless --store :memory: --level "$level" --rifle "$rifle" --seed "$seed" \
           --autoplay hunt 2>/dev/null | grep '^result:' | tail -n 1) || true
  [ -n "$line" ] || line="result: level=$level outcome=crashed"
  echo "$line rifle=$rifle seed=$seed" >"$SWEEP_OUT/run_${level}_${rifle}_${seed}"
}
export -f run_one

for level in $(seq 1 12); do
  for rifle in 1 2 3 4; do
    for seed in 1 2 3 4 5; do echo "$level $rifle $seed"; done
  done
done | xargs -P 4 -n 3 bash -c 'run_one "$@"' _

cat "$work"/run_* >"$work/all"
[ -z "${SWEEP_LOG:-}" ] || sort -V "$work/all" >"$SWEEP_LOG"

awk '
  { for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
    lv = f["level"]; played[lv]++
    if (f["outcome"] == "won") { won[lv]++; if (f["cinematic"] == "yes") cine[lv]++ }
    delete f }
  END {
    for (lv = 1; lv <= 12; ++lv) {
      w = won[lv] + 0; c = cine[lv] + 0
      printf "level %2d: won %d/%d, cinematic %d/%d (%.0f %%)\n", lv, w, played[lv] + 0, c, w, w ? 100 * c / w : 0
      tw += w; tp += played[lv]; tc += c
    }
    printf "all:      won %d/%d, cinematic %d/%d (%.1f %%)\n", tw, tp, tc, tw, tw ? 100 * tc / tw : 0
  }' "$work/all"
