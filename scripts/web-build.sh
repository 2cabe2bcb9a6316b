#!/usr/bin/env bash
# Builds the playground: kavrin and qel compiled to WebAssembly (in
# BUILD/web-build) and the static site in BUILD/web: the page (its
# modules and the editor bundled into playground.js), its worker, the two
# programs, the manuals rendered as pages, and the examples with their
# objects compiled by the WebAssembly qel. The page's packages are those
# of web/package-lock.json (scripts/install-web-deps.sh installs them).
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

# The WebAssembly compiler keeps no cache of its own objects with the
# native build's launcher.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
if [ ! -f "$wasm/CMakeCache.txt" ]; then
  emcmake cmake -S "$root/web" -B "$wasm" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$wasm" -j"$jobs"

rm -rf "$site.new"
mkdir -p "$site.new/examples"
(cd "$root/web/site" && cp index.html playground.css favicon.svg worker.js input_queue.js "$site.new/")
cp "$root/web/stack_exhaustion.js" "$site.new/"
"$root/web/node_modules/.bin/esbuild" "$root/web/site/src/main.js" --bundle --minify --format=iife \
  --target=chrome100,firefox100,safari15 --outfile="$site.new/playground.js" --log-level=warning
mkdir -p "$site.new/docs"
cp "$root/web/site/docs.css" "$site.new/docs/"
node "$root/web/render_docs.mjs" "$root/docs" "$site.new/docs" script-language object-language
for program in kavrin qel; do
  cp "$wasm/$program-page.js" "$wasm/$program-page.wasm" "$site.new/"
done
cp "$root"/examples/*.3dd "$site.new/examples/"
for example in spin scene flypast; do
  awk -f "$root/web/page_example.awk" "$root/examples/$example.kvn" > "$site.new/examples/$example.kvn"
done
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
