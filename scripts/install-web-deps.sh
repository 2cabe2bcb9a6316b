#!/usr/bin/env bash
# Installs what the playground's build and tests need, only what is
# missing: the WebAssembly compiler (Debian's emscripten), node and npm,
# and the page's node packages (editor, bundler, GIF encoder, Markdown
# renderer) at the versions of web/package-lock.json, for `make web`;
# with "test" also Chromium and the page tests' node packages at the
# versions of tests/web/package-lock.json.
#   usage: scripts/install-web-deps.sh [test]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/debian-packages.sh"
packages=(emscripten python3)
if [ "${1:-}" = test ]; then packages+=(chromium); fi
mapfile -t missing < <(missingPackages "${packages[@]}")
# node and npm may come from another package source than Debian's; any
# working pair will do.
if ! command -v node >/dev/null; then missing+=(nodejs); fi
if ! command -v npm >/dev/null; then missing+=(npm); fi
installPackages "${missing[@]}"

# Installs the packages of FOLDER's lockfile unless they are in place.
installLocked() {
  cd "$1"
  if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.package-lock.json.source 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error </dev/null
    cp package-lock.json node_modules/.package-lock.json.source
  fi
}
installLocked "$root/web"
if [ "${1:-}" = test ]; then installLocked "$root/tests/web"; fi
