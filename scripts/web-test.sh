#!/usr/bin/env bash
# The playground's tests, on a build of the native programs and of the
# playground (make all, make web):
#  1. the end-to-end cases (tests/e2e/cases) against kavrin and qel
#     compiled to WebAssembly, run by node; the cases that cannot apply
#     in a page are listed with their reason in tests/web/node_exclusions.txt;
#  2. the page itself in headless Chromium (tests/web/page_test.js).
#   usage: scripts/web-test.sh [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac

echo "web: end-to-end cases against the WebAssembly kavrin and qel (node)"
export KAVRIN_E2E_KAVRIN=$root/tests/web/bin/kavrin
export KAVRIN_E2E_QEL=$root/tests/web/bin/qel
export KAVRIN_E2E_EXCLUDED=$root/tests/web/node_exclusions.txt
export KAVRIN_WEB_BUILD=$build/web-build
# Two halves side by side, one per core.
logs=$(mktemp -d)
pids=()
for shard in 0 1; do
  GTEST_TOTAL_SHARDS=2 GTEST_SHARD_INDEX=$shard \
    "$build/e2e_tests" --gtest_filter='*EndToEnd.Runs/*' --gtest_brief=1 >"$logs/$shard.log" 2>&1 &
  pids+=($!)
done
failed=0
for shard in 0 1; do
  wait "${pids[$shard]}" || failed=1
  cat "$logs/$shard.log"
done
rm -rf "$logs"
if [ "$failed" != 0 ]; then
  echo "web: end-to-end cases failed under node" >&2
  exit 1
fi

echo "web: the page in headless Chromium"
cd "$root/tests/web"
KAVRIN_BUILD=$build node --test page_test.js work_test.js
