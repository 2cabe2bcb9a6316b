#!/bin/bash
# Runs each benchmark script with kavrin next to its Python equivalent
# (when python3 is there: the system's /usr/bin/python3 first) and prints
# the whole-process CPU times (user + system, the median of RUNS runs) and
# the median of their ratios, the two run in turn so that each ratio is
# taken from runs made side by side (a shared machine's speed drifts);
# then the scaling figures, measured the same way: the cost of the same
# statements with 5000 globals and with 2000 routines against none.
#
#   bench/side_by_side.sh KAVRIN QEL [RUNS]
set -euo pipefail

kavrin=$(realpath "$1")
qel=$(realpath "$2")
runs=${3:-5}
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
  for ((i = 0; i < runs; i++)); do cpuSeconds "$@"; done | middle
}

# The middle one of the numbers on standard input.
middle() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# Runs A and B in turn `runs` times; prints A's median CPU seconds, B's and
# the median of the ratios A/B of the runs made side by side.
#   pairedMedians FUNCTION_A ARGUMENT_A FUNCTION_B ARGUMENT_B
pairedMedians() {
  local i a b pairs=$work/pairs
  : >"$pairs"
  for ((i = 0; i < runs; i++)); do
    a=$(cpuSeconds "$1" "$2")
    b=$(cpuSeconds "$3" "$4")
    echo "$a $b" >>"$pairs"
  done
  echo "$(cut -d' ' -f1 "$pairs" | middle) $(cut -d' ' -f2 "$pairs" | middle)" \
    "$(awk '{ print ($2 > 0 ? $1 / $2 : 0) }' "$pairs" | middle)"
}

runKavrin() { KAVRIN_GRAPHICS=none "$kavrin" "$1"; }
runPython() { "$python" "$1"; }

cd "$work"
"$qel" "$source_dir/examples/cube.3dd" /OC+ >/dev/null

printf '%-14s %10s %10s %8s\n' benchmark kavrin python ratio
for name in loop fibonacci strings pchar_append empty cube3d; do
  if [[ -n "$python" && -f "$scripts/$name.py" ]]; then
    read -r k p ratio < <(pairedMedians runKavrin "$scripts/$name.kvn" runPython "$scripts/$name.py")
    ratio=$(awk -v r="$ratio" 'BEGIN { if (r > 0) printf "%.2fx", r; else print "-" }')
    p="$p s"
  else
    k=$(median runKavrin "$scripts/$name.kvn")
    p=-
    ratio=-
  fi
  printf '%-14s %10s %10s %8s\n' "$name" "$k s" "$p" "$ratio"
done

# Scaling: 300k rounds of a call and an assignment to a global, alone and
# beside 5000 other globals or 2000 other routines. The whole run's ratio
# counts loading the declarations too; the statements' own ratio takes
# the time of the same scripts with no rounds (loading alone) off both.
writeScaling() {  # FILE GLOBALS ROUTINES ROUNDS
  {
    echo "GLOBAL"
    echo "  total : LONGINT"
    for ((i = 1; i <= $2; i++)); do echo "  g$i : LONGINT"; done
    echo "ENDVAR"
    for ((i = 1; i <= $3; i++)); do printf 'PROCEDURE P%d\nENDPROC\n' "$i"; done
    printf 'PROCEDURE Advance(n : LONGINT)\n  total := total + n %% 3\nENDPROC\n'
    printf 'PROCEDURE MAIN\n  VAR i : LONGINT ENDVAR\n  FOR i := 1 TO %d\n    Advance(i)\n  ENDFOR\n  WRITELN(total : 1)\nENDPROC\n' "$4"
  } >"$1"
}
for rounds in 300000 0; do
  writeScaling "$work/plain$rounds.kvn" 0 0 "$rounds"
  writeScaling "$work/globals$rounds.kvn" 5000 0 "$rounds"
  writeScaling "$work/routines$rounds.kvn" 0 2000 "$rounds"
done
echo
printf '%-14s %10s %10s %8s %11s\n' scaling kavrin alone ratio statements
for name in globals routines; do
  read -r t plain ratio < <(pairedMedians runKavrin "$work/${name}300000.kvn" runKavrin "$work/plain300000.kvn")
  read -r loaded plainLoaded _ < <(pairedMedians runKavrin "$work/${name}0.kvn" runKavrin "$work/plain0.kvn")
  printf '%-14s %10s %10s %8s %11s\n' "$name" "$t s" "$plain s" "$(awk -v r="$ratio" 'BEGIN { printf "%.2fx", r }')" \
    "$(awk -v t="$t" -v l="$loaded" -v p="$plain" -v q="$plainLoaded" 'BEGIN { if (p > q) printf "%.2fx", (t - l) / (p - q); else print "-" }')"
done
