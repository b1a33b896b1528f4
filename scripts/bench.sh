#!/usr/bin/env bash
# Builds the release preset and runs every benchmark, one BENCH line per figure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release -DLONGSHOT_BENCH=ON >/dev/null
cmake --build --preset release -j "$(nproc)"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=3.0
export XDG_DATA_HOME="$(mktemp -d)"
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
status=0
for b in build/release/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.2 2>/dev/null | grep '^BENCH ' || status=1
done
exit $status
