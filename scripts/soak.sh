#!/usr/bin/env bash
# Lets the hunting bot play every level with every rifle, each run on a fresh random seed, for MINUTES
# minutes (release build, headless, a store in memory), and reports runs, wins, crashes, hangs and the
# peak memory of a run. A crash or hang prints the command that repeats it and fails the script.
#   scripts/soak.sh MINUTES
set -euo pipefail
cd "$(dirname "$0")/.."
minutes="${1:-3}"
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/soak.sh MINUTES (1 or more)" >&2
  exit 2
fi
bash scripts/deps.sh --soak

cmake --preset release >/dev/null
if ! cmake --build --preset release -j 3 --target longshot >build/soak-build.log 2>&1; then
  tail -n 40 build/soak-build.log >&2
  exit 1
fi
game=build/release/app/longshot
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
hang_seconds=180
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

runs=0 wins=0 lost=0 unfinished=0 crashes=0 hangs=0 peak_kb=0 peak_run=""
deadline=$(( $(date +%s) + minutes * 60 ))
i=0
while [ "$(date +%s)" -lt "$deadline" ]; do
  level=$(( i % 12 + 1 ))
  rifle=$(( (i / 12) % 4 + 1 ))
  i=$((i + 1))
  seed=$(od -An -N8 -tu8 /dev/urandom | tr -d ' ')
  args=(--headless --store :memory: --level "$level" --rifle "$rifle" --autoplay --seed "$seed")
  set +e
  /usr/bin/time -v -o "$work/time" timeout -s KILL "$hang_seconds" "$game" "${args[@]}" >"$work/out" 2>&1
  code=$?
  set -e
  runs=$((runs + 1))
  kb=$(grep -o 'Maximum resident set size (kbytes): [0-9]*' "$work/time" | grep -o '[0-9]*$' || echo 0)
  if [ "${kb:-0}" -gt "$peak_kb" ]; then peak_kb=$kb; peak_run="level $level rifle $rifle seed $seed"; fi
  outcome=$(grep -o 'result: level=[0-9-]* outcome=[a-z-]*' "$work/out" | sed 's/.*outcome=//' || true)
  if [ "$code" -eq 137 ] || grep -q 'Command terminated by signal 9' "$work/time"; then
    hangs=$((hangs + 1))
    echo "HANG (over ${hang_seconds} s): $game ${args[*]}"
  elif [ "$code" -ne 0 ] || [ -z "$outcome" ]; then
    crashes=$((crashes + 1))
    echo "CRASH (exit $code): $game ${args[*]}"
    tail -n 5 "$work/out" | sed 's/^/    /'
  else
    case "$outcome" in
      won) wins=$((wins + 1)) ;;
      lost-*) lost=$((lost + 1)) ;;
      *) unfinished=$((unfinished + 1)) ;;
    esac
  fi
done

echo "soak: $runs runs in $minutes min over 12 levels x 4 rifles: $wins won, $lost lost, $unfinished unfinished," \
     "$crashes crashed, $hangs hung; peak memory $((peak_kb / 1024)) MB ($peak_run)"
[ "$crashes" -eq 0 ] && [ "$hangs" -eq 0 ]
