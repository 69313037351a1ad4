#!/usr/bin/env bash
# Runs the interpreter ladder of an already built tree and keeps its figures as JSON beside the
# console table: run-ladder.sh <build-dir> [--ladder_full] [--ladder_heap_mb=N] [benchmark flags...]
# Without --ladder_full the sizes that are too slow or too big today are left out.
set -euo pipefail
dir=$1; shift
binary="$dir/benchmarks/interpreter/interpreter_ladder_benchmarks"
if [[ ! -x "$binary" ]]; then
  echo "no ladder binary in $dir: build with OZM_BENCHMARKS=ON first" >&2
  exit 1
fi
out="$dir/ladder-$(date +%Y%m%d-%H%M%S).json"
"$binary" --benchmark_out="$out" --benchmark_out_format=json --benchmark_counters_tabular=true "$@"
echo "figures written to $out"
