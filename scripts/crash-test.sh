#!/usr/bin/env bash
# Kills a store writer with SIGKILL while it writes, N times (default 200), and checks after each kill that
# the store opens sound and holds every write the writer had acknowledged. PRESET picks the build (dev).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-200}"
preset="${PRESET:-dev}"
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [ROUNDS]   (a positive whole number)" >&2
    exit 2
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j3 --target test_e2e
LONGSHOT_CRASH_ROUNDS="$rounds" "build/$preset/tests/test_e2e" \
    --gtest_filter='StoreProcessTest.AWriterKilledWhileItWrites*'
