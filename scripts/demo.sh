#!/usr/bin/env bash
# Runs the example: for now a small script that prints.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/../examples"
KAVRIN_GRAPHICS=${KAVRIN_GRAPHICS:-none} "../$build/kavrin" hello </dev/null
