#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing.
# As root it runs apt-get; otherwise it prints the line to run and fails.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libbullet-dev libopenal-dev libsqlite3-dev
  libglm-dev libstb-dev libfmt-dev libcli11-dev googletest libbenchmark-dev
  fonts-dejavu-core clang-format xvfb
)

# Extra tools for one job, asked for by name: --fuzz (libFuzzer with clang), --soak (GNU time).
for opt in "$@"; do
  case "$opt" in
    --fuzz) PACKAGES+=(clang libclang-rt-14-dev llvm-14) ;;
    --soak) PACKAGES+=(time) ;;
    *) echo "deps.sh: unknown option $opt (--fuzz, --soak)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}"
  echo "Install them with:"
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
