#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the fuzzing harnesses
# (clang and its libFuzzer) and the demo need, and only those that are
# missing.
set -euo pipefail
source "$(dirname "$0")/debian-packages.sh"
packages=(g++ cmake make pkg-config libgtest-dev libgmock-dev googletest
          libsdl2-dev libgif-dev libpng-dev libbenchmark-dev
          xvfb xdotool xauth groff-base man-db
          clang libclang-rt-dev)
mapfile -t missing < <(missingPackages "${packages[@]}")
installPackages "${missing[@]}"
