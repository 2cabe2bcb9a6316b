#!/bin/bash
# Runs each benchmark script with kavrin next to its Python equivalent
# (when python3 is there: the system's /usr/bin/python3 first) and its Lua
# 5.4 equivalent (when lua5.4 is installed and the script has one), and
# prints the whole-process CPU times (user + system, the median of RUNS
# runs) and the medians of the ratios kavrin/Python and kavrin/Lua, the
# programs run in turn so that each ratio is taken from runs made side by
# side (a shared machine's speed drifts). Each program is first run once
# untimed and its output compared with kavrin's; a difference is shown
# in the output column. The median of the kavrin/Python ratios over all
# programs follows, then the shape rows (the same work written another
# way, against its plain form) and the scaling rows: the cost of the same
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
lua=$(command -v lua5.4 || true)

# The CPU seconds of one command (user + system), run in the work folder;
# no subshell of its own, whose start would be counted with it.
cpuSeconds() {
  local TIMEFORMAT='%3U %3S' times
  times=$( { time "$@" </dev/null >/dev/null 2>&1 || true; } 2>&1 )
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

# The middle one of the numbers on standard input.
middle() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }

# Runs the commands in turn, `runs` rounds; each is a runner and its file
# joined by a colon ("runKavrin:/path/x.kvn"). Prints on one line the
# median CPU seconds of each command, then the medians of the ratios of
# the first command's time to each other's, taken round by round.
timeInTurn() {
  local i program column round times=$work/times
  : >"$times"
  for ((i = 0; i < runs; i++)); do
    round=""
    for program in "$@"; do round+="$(cpuSeconds "${program%%:*}" "${program#*:}") "; done
    echo "$round" >>"$times"
  done
  {
    for ((column = 1; column <= $#; column++)); do
      awk -v c=$column '{ print $c }' "$times" | middle
    done
    for ((column = 2; column <= $#; column++)); do
      awk -v c=$column '{ print ($c > 0 ? $1 / $c : 0) }' "$times" | middle
    done
  } | paste -sd' '
}

# A ratio as the tables show it.
asRatio() { awk -v r="$1" 'BEGIN { if (r > 0) printf "%.2fx", r; else print "-" }'; }

runKavrin() { KAVRIN_GRAPHICS=none "$kavrin" "$1"; }
runPython() { "$python" "$1"; }
runLua() { "$lua" "$1"; }

# "same" when RUNNER writes for FILE what kavrin wrote for NAME.kvn (kept
# in $work/NAME.out), "differs" otherwise.
sameOutput() {  # NAME RUNNER FILE
  "$2" "$3" </dev/null >"$work/other.out" 2>&1 || true
  if cmp -s "$work/$1.out" "$work/other.out"; then echo same; else echo differs; fi
}

# The output column: "same", or the equivalents whose output differs.
outputColumn() {  # LANGUAGE VERDICT ...
  local differing=""
  while (($# > 0)); do
    [[ $2 == same ]] || differing+=" $1"
    shift 2
  done
  if [[ -n "$differing" ]]; then echo "DIFFERS:$differing"; else echo same; fi
}

cd "$work"
"$qel" "$source_dir/examples/cube.3dd" /OC+ >/dev/null

programs=(loop fibonacci ackermann mutual hanoi gcd_collatz primes_fizz
  integrate mandelbrot caesar words textfile strings pchar_append empty cube3d)
python_ratios=()
printf '%-13s %9s %9s %7s %9s %7s  %s\n' benchmark kavrin python ratio lua ratio output
for name in "${programs[@]}"; do
  runKavrin "$scripts/$name.kvn" </dev/null >"$work/$name.out" 2>&1 || true
  commands=("runKavrin:$scripts/$name.kvn")
  p=- pythonRatio=- l=- luaRatio=- verdicts=()
  if [[ -n "$python" && -f "$scripts/$name.py" ]]; then
    commands+=("runPython:$scripts/$name.py")
    verdicts+=(python "$(sameOutput "$name" runPython "$scripts/$name.py")")
  fi
  if [[ -n "$lua" && -f "$scripts/$name.lua" ]]; then
    commands+=("runLua:$scripts/$name.lua")
    verdicts+=(lua "$(sameOutput "$name" runLua "$scripts/$name.lua")")
  fi
  read -r -a figures < <(timeInTurn "${commands[@]}")
  k="${figures[0]} s"
  count=${#commands[@]}
  column=1
  if [[ ${commands[1]:-} == runPython:* ]]; then
    p="${figures[$column]} s"
    pythonRatio=$(asRatio "${figures[$((column + count - 1))]}")
    python_ratios+=("${figures[$((column + count - 1))]}")
    column=$((column + 1))
  fi
  if [[ ${commands[$column]:-} == runLua:* ]]; then
    l="${figures[$column]} s"
    luaRatio=$(asRatio "${figures[$((column + count - 1))]}")
  fi
  printf '%-13s %9s %9s %7s %9s %7s  %s\n' "$name" "$k" "$p" "$pythonRatio" "$l" "$luaRatio" \
    "$( ((${#verdicts[@]} == 0)) || outputColumn "${verdicts[@]}")"
done
if ((${#python_ratios[@]} > 0)); then
  echo "median kavrin/python ratio over ${#python_ratios[@]} programs:" \
    "$(asRatio "$(printf '%s\n' "${python_ratios[@]}" | middle)")"
fi

# Shapes: the same work written another way, timed in turn with its plain
# form; its output must be the plain form's too.
echo
printf '%-16s %9s %9s %7s  %s\n' shape kavrin plain ratio "plain form, output"
while read -r name plain; do
  runKavrin "$scripts/$plain.kvn" </dev/null >"$work/$plain.out" 2>&1 || true
  read -r t p ratio < <(timeInTurn "runKavrin:$scripts/$name.kvn" "runKavrin:$scripts/$plain.kvn")
  printf '%-16s %9s %9s %7s  %s\n' "$name" "$t s" "$p s" "$(asRatio "$ratio")" \
    "$plain, $(sameOutput "$plain" runKavrin "$scripts/$name.kvn")"
done <<'SHAPES'
fibonacci_local fibonacci
fibonacci_name fibonacci
count_while count_for
count_repeat count_for
SHAPES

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
  read -r t plain ratio < <(timeInTurn "runKavrin:$work/${name}300000.kvn" "runKavrin:$work/plain300000.kvn")
  read -r loaded plainLoaded _ < <(timeInTurn "runKavrin:$work/${name}0.kvn" "runKavrin:$work/plain0.kvn")
  printf '%-14s %10s %10s %8s %11s\n' "$name" "$t s" "$plain s" "$(asRatio "$ratio")" \
    "$(awk -v t="$t" -v l="$loaded" -v p="$plain" -v q="$plainLoaded" 'BEGIN { if (p > q) printf "%.2fx", (t - l) / (p - q); else print "-" }')"
done
