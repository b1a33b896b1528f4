#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour sanitizers on) and runs
# each for half of SECONDS, then reports how many inputs ran clean. A crash stops it with the input kept.
#   scripts/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 2 ]; then
  echo "usage: scripts/fuzz.sh SECONDS (2 or more)" >&2
  exit 2
fi
bash scripts/deps.sh --fuzz

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DLONGSHOT_FUZZ=ON -DLONGSHOT_TESTS=OFF -DLONGSHOT_BENCH=OFF >/dev/null
if ! cmake --build "$build" -j 3 --target fuzz_replay_reader fuzz_store_rows >"$build/build.log" 2>&1; then
  tail -n 40 "$build/build.log" >&2
  exit 1
fi

# Seeds: a real recorded run, raw and wrapped (the target seals an input whose first byte is odd).
corpus="$build/corpus"
mkdir -p "$corpus/replay" "$corpus/store" "$build/artifacts"
if [ -x build/dev/app/longshot ] && [ ! -s "$corpus/replay/seed.lsr" ]; then
  build/dev/app/longshot --headless --store :memory: --record "$corpus/replay/seed.lsr" \
    --level 1 --autoplay --seed 1 --frames 600 >/dev/null 2>&1 || true
  if [ -s "$corpus/replay/seed.lsr" ]; then
    { printf '\001'; tail -c +15 "$corpus/replay/seed.lsr" | head -c -4; } >"$corpus/replay/seed-body"
  fi
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
half=$((seconds / 2))
status=0
for target in fuzz_replay_reader fuzz_store_rows; do
  dir="$corpus/store"
  [ "$target" = fuzz_replay_reader ] && dir="$corpus/replay"
  log="$build/$target.log"
  if "$build/fuzz/$target" -max_total_time="$half" -print_final_stats=1 -artifact_prefix="$build/artifacts/" \
       "$dir" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    echo "$target: $runs inputs run clean in ${half} s (corpus $(ls "$dir" | wc -l) inputs)"
  else
    echo "$target: FAILED; see $log and $build/artifacts/" >&2
    tail -n 30 "$log" >&2
    status=1
  fi
done
exit $status
