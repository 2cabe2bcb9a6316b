#!/usr/bin/env bash
# Builds the playground: kavrin and qel compiled to WebAssembly (in
# BUILD/web-build) and the static site in BUILD/web: the page, its worker,
# the two programs and the examples with their objects compiled by the
# WebAssembly qel.
#   usage: scripts/web-build.sh [BUILD [JOBS]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
jobs=${2:-2}
case $build in /*) ;; *) build=$root/$build ;; esac
# The compiler's own tools run under the machine's node and need its
# modules; the programs it makes need node's fetch off.
export NODE_PATH=/usr/share/nodejs
wasm=$build/web-build
site=$build/web

if [ ! -f "$wasm/CMakeCache.txt" ]; then
  emcmake cmake -S "$root/web" -B "$wasm" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$wasm" -j"$jobs"

rm -rf "$site.new"
mkdir -p "$site.new/examples"
cp "$root"/web/site/* "$root/web/stack_exhaustion.js" "$site.new/"
for program in kavrin qel; do
  cp "$wasm/$program-page.js" "$wasm/$program-page.wasm" "$site.new/"
done
cp "$root"/examples/{spin,scene,flypast}.kvn "$root"/examples/*.3dd "$site.new/examples/"
(
  cd "$site.new/examples"
  for source in *.3dd; do
    node --no-experimental-fetch "$root/web/node_run.js" "$wasm/qel-node.js" "$source" /OC+ </dev/null >/dev/null
  done
  printf '[%s]\n' "$(ls *.3d2 | sed 's/.*/"&"/' | paste -sd, -)" > objects.json
)
rm -rf "$site"
mv "$site.new" "$site"
echo "web: the playground is in $site (make serve, then open http://localhost:8000/)"
