#!/usr/bin/env bash
# Installs what the playground's build and tests need, only what is
# missing: the WebAssembly compiler (Debian's emscripten) for `make web`;
# with "test" also Chromium, node and npm, and the page tests' node
# packages at the versions of tests/web/package-lock.json.
#   usage: scripts/install-web-deps.sh [test]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(emscripten python3)
if [ "${1:-}" = test ]; then packages+=(chromium); fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm may come from another package source than Debian's; any
# working pair will do.
if ! command -v node >/dev/null; then missing+=(nodejs); fi
if [ "${1:-}" = test ] && ! command -v npm >/dev/null; then missing+=(npm); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi
if [ "${1:-}" = test ]; then
  cd "$root/tests/web"
  if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.package-lock.json.source 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error </dev/null
    cp package-lock.json node_modules/.package-lock.json.source
  fi
fi
