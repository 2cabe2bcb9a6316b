#!/bin/bash
# Runs each benchmark script with kavrin next to its Python equivalent
# (when python3 is there: the system's /usr/bin/python3 first) and prints
# the whole-process CPU times (user + system, the median of RUNS runs) and
# their ratio; then the scaling figures: the cost of the same statements
# with 5000 globals and with 2000 routines against none.
#
#   bench/side_by_side.sh KAVRIN QEL [RUNS]
set -euo pipefail

kavrin=$(realpath "$1")
qel=$(realpath "$2")
runs=${3:-3}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
scripts=$here/side_by_side
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# CPython as the system ships it (an optimised build); a python3 first on
# the PATH may be a slower build of its own. PYTHON names another.
python=${PYTHON:-}
if [[ -z "$python" ]]; then
  if [[ -x /usr/bin/python3 ]]; then
    python=/usr/bin/python3
  elif command -v python3 >/dev/null; then
    python=$(python3 -c "import sys; print(sys.executable)")
  fi
fi

# The CPU seconds of one command (user + system), run in the work folder;
# no subshell of its own, whose start would be counted with it.
cpuSeconds() {
  local TIMEFORMAT='%3U %3S' times
  times=$( { time "$@" </dev/null >/dev/null 2>&1 || true; } 2>&1 )
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

# The median CPU seconds of `runs` runs.
median() {
  local i
  for ((i = 0; i < runs; i++)); do cpuSeconds "$@"; done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

runKavrin() { KAVRIN_GRAPHICS=none "$kavrin" "$1"; }

cd "$work"
"$qel" "$source_dir/examples/cube.3dd" /OC+ >/dev/null

printf '%-14s %10s %10s %8s\n' benchmark kavrin python ratio
for name in loop fibonacci strings pchar_append empty cube3d; do
  k=$(median runKavrin "$scripts/$name.kvn")
  if [[ -n "$python" && -f "$scripts/$name.py" ]]; then
    p=$(median "$python" "$scripts/$name.py")
    ratio=$(awk -v k="$k" -v p="$p" 'BEGIN { if (p > 0) printf "%.2fx", k / p; else print "-" }')
    p="$p s"
  else
    p=-
    ratio=-
  fi
  printf '%-14s %10s %10s %8s\n' "$name" "$k s" "$p" "$ratio"
done

# Scaling: 300k rounds of a call and an assignment to a global, alone and
# beside 5000 other globals or 2000 other routines.
writeScaling() {  # FILE GLOBALS ROUTINES
  {
    echo "GLOBAL"
    echo "  total : LONGINT"
    for ((i = 1; i <= $2; i++)); do echo "  g$i : LONGINT"; done
    echo "ENDVAR"
    for ((i = 1; i <= $3; i++)); do printf 'PROCEDURE P%d\nENDPROC\n' "$i"; done
    printf 'PROCEDURE Advance(n : LONGINT)\n  total := total + n %% 3\nENDPROC\n'
    printf 'PROCEDURE MAIN\n  VAR i : LONGINT ENDVAR\n  FOR i := 1 TO 300000\n    Advance(i)\n  ENDFOR\n  WRITELN(total : 1)\nENDPROC\n'
  } >"$1"
}
writeScaling "$work/plain.kvn" 0 0
writeScaling "$work/globals.kvn" 5000 0
writeScaling "$work/routines.kvn" 0 2000
plain=$(median runKavrin "$work/plain.kvn")
echo
printf '%-14s %10s %10s %8s\n' scaling kavrin alone ratio
for name in globals routines; do
  t=$(median runKavrin "$work/$name.kvn")
  printf '%-14s %10s %10s %8s\n' "$name" "$t s" "$plain s" "$(awk -v a="$t" -v b="$plain" 'BEGIN { printf "%.2fx", a / b }')"
done
