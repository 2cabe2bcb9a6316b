#!/usr/bin/env bash
# The fuzzing harnesses of fuzz/, built in BUILD (Makefile: build-fuzz).
#   fuzz.sh replay BUILD          runs every seed input and every saved
#                                 finding once; fails on any fault
#   fuzz.sh run BUILD SECONDS     fuzzes each harness for SECONDS, at the
#                                 lowest priority, growing a working corpus
#                                 in BUILD/corpus; new faults are saved in
#                                 BUILD/findings/NAME
# A finding, once fixed, is kept as a regression input in
# fuzz/findings/NAME (and is replayed by `make test` from then on). The
# check harness reads scripts: its seeds and dictionary are the script
# harness's.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=$1
build=$2
seconds=${3:-60}
fuzzers=(script check qel_source object_file command_line)
status=0
for name in "${fuzzers[@]}"; do
  binary=$build/${name}_fuzzer
  seeds=$name
  if [ "$name" = check ]; then seeds=script; fi
  inputs=(fuzz/corpus/$seeds)
  if [ -d fuzz/findings/$name ]; then inputs+=(fuzz/findings/$name); fi
  dict=()
  if [ -f fuzz/$seeds.dict ]; then dict=(-dict=fuzz/$seeds.dict); fi
  case $mode in
    replay)
      echo "replaying ${inputs[*]}"
      if ! "$binary" -runs=0 -timeout=20 -artifact_prefix="$build/" "${inputs[@]}" 2>"$build/replay-$name.log"; then
        tail -n 40 "$build/replay-$name.log"
        echo "replay of $name FAILED (log: $build/replay-$name.log)"
        status=1
      fi
      ;;
    run)
      mkdir -p "$build/corpus/$name" "$build/findings/$name"
      echo "fuzzing $name for $seconds s"
      if ! nice -n 19 "$binary" "$build/corpus/$name" "${inputs[@]}" "${dict[@]}" \
          -max_total_time="$seconds" -timeout=25 -max_len=4096 -print_final_stats=1 \
          -artifact_prefix="$build/findings/$name/" 2>"$build/fuzz-$name.log"; then
        echo "$name found a fault: see $build/findings/$name and $build/fuzz-$name.log"
        status=1
      fi
      grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|stat::new_units_added' "$build/fuzz-$name.log" || true
      ;;
    *)
      echo "usage: fuzz.sh replay|run BUILD [SECONDS]" >&2
      exit 2
      ;;
  esac
done
exit $status
