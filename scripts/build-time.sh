#!/usr/bin/env bash
# Times a clean build of the developer preset (configure + build, every core, no compiler cache) in a fresh
# temporary build directory and prints one line with the figure. --keep leaves the directory (and its
# .ninja_log of per-file times) in place and names it on stderr; further arguments go to the configure step
# (for example -DLONGSHOT_PCH=OFF to compare).
set -euo pipefail
cd "$(dirname "$0")/.."

keep=0
if [ "${1:-}" = "--keep" ]; then
  keep=1
  shift
fi

# A cache hit would measure the cache, not the build.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export CCACHE_DISABLE=1

cores="$(nproc)"
dir="$(mktemp -d "${TMPDIR:-/tmp}/longshot-build-time.XXXXXX")"
if [ "$keep" = 1 ]; then
  echo "build dir kept: $dir" >&2
else
  trap 'rm -rf "$dir"' EXIT
fi

start="$(date +%s.%N)"
cmake --preset dev -B "$dir" "$@" >"$dir/build.log" 2>&1 || { cat "$dir/build.log" >&2; exit 1; }
cmake --build "$dir" -j "$cores" >>"$dir/build.log" 2>&1 || { tail -n 60 "$dir/build.log" >&2; exit 1; }
end="$(date +%s.%N)"

awk -v s="$start" -v e="$end" -v c="$cores" 'BEGIN { printf "build-time: clean dev build %.0f s on %s cores\n", e - s, c }'
