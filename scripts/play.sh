#!/usr/bin/env bash
# Installs what is missing, builds the release preset and starts the game. With no display it runs
# a short headless demo and prints what happened. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"

game=build/release/app/longshot
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$game" "$@"
fi
echo "No display found: running a headless demo."
export ALSOFT_DRIVERS=null
exec "$game" --headless --demo "$@"
