#!/usr/bin/env bash
# The demo: compiles the example objects with qel into BUILD/demo and runs
# the main animation, examples/spin.kvn (a cube turning and travelling a
# figure of eight). Where a display can be reached it plays in a window
# (press a key in the window to end); it is always recorded as demo.gif
# in the repository's top folder.
#   usage: scripts/demo.sh [BUILD]     (BUILD: the build folder, "build")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
for program in kavrin qel; do
  if [ ! -x "$build/$program" ]; then
    echo "demo: $build/$program is missing; build first (make)" >&2
    exit 1
  fi
done

work=$build/demo
mkdir -p "$work"
cd "$work"
rm -f demo.gif
for source in cube pyramid house village; do
  if ! output=$("$build/qel" "$root/examples/$source" /OC+ </dev/null 2>&1); then
    echo "$output" >&2
    echo "demo: qel could not compile examples/$source.3dd" >&2
    exit 1
  fi
done

# Runs the animation on the given graphics and sets `code` to kavrin's
# exit code. Standard input is kept only when it is a terminal and a
# window is used; otherwise the final key wait ends at once.
play() {
  code=0
  if [ "$1" != "${1#window}" ] && [ -t 0 ]; then
    KAVRIN_GRAPHICS=$1 "$build/kavrin" "$root/examples/spin" || code=$?
  else
    KAVRIN_GRAPHICS=$1 "$build/kavrin" "$root/examples/spin" </dev/null || code=$?
  fi
}

code=1
if [ -n "${DISPLAY:-}" ]; then
  echo "demo: playing in a window; press a key in it to end"
  play window,gif:demo.gif
  # 1: the window could not start (no display reachable, or no SDL2 in
  # the build); the recording alone follows.
  if [ "$code" = 1 ]; then echo "demo: no window; recording only"; fi
fi
if [ "$code" = 1 ]; then
  play gif:demo.gif
fi
# 255: the window was closed, which ends the program; the GIF is complete.
if [ "$code" != 0 ] && [ "$code" != 255 ]; then
  echo "demo: kavrin ended with exit code $code" >&2
  exit 1
fi
cp demo.gif "$root/demo.gif"
echo "demo: recorded $root/demo.gif ($(wc -c <"$root/demo.gif") bytes)"
