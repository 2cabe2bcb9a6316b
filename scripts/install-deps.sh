#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the fuzzing harnesses
# (clang and its libFuzzer) and the demo need, and only those that are
# missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev googletest
          libsdl2-dev libgif-dev libpng-dev libbenchmark-dev
          xvfb xdotool xauth groff-base man-db
          clang libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
