#!/usr/bin/env bash
# Times whole stepahead processes that load a printed shape of the load ladder and answer an
# empty trace of one of its models, as an editor's step does:
#   run-load.sh <build-dir> [rounds] [lines...]          (defaults: 3 rounds; 10000 100000)
# Per shape and size: the median of the rounds' CPU (user+system) and peak, lines per second
# and peak bytes per line; with OZM_CALLGRIND=1 also the instructions per line of one run.
set -euo pipefail
build=$(realpath "$1"); shift
rounds=${1:-3}; [ $# -gt 0 ] && shift
sizes=("$@"); ((${#sizes[@]})) || sizes=(10000 100000)
stepahead="$build/src/stepahead"
printer="$build/benchmarks/parser/parser_load_benchmarks"
measure="$build/benchmarks/measure_process"
for tool in "$stepahead" "$printer" "$measure"; do
  [ -x "$tool" ] || { echo "no $tool: build with OZM_BENCHMARKS=ON first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The model each shape's answer is asked of.
declare -A model=([Realistic]=app_0.Gate [MixedLines]=C0 [RichCopies]=IPanel_0)

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-11s %8s | %8s %8s %10s %7s | %9s\n' shape lines cpu-s peak-MB lines/s B/line instr/line
for shape in Realistic MixedLines RichCopies; do
  for n in "${sizes[@]}"; do
    file="$work/$shape-$n.ozm"
    "$printer" --print "$shape" "$n" >"$file"
    lines=$(wc -l <"$file")
    : >"$work/cpu"; : >"$work/peak"
    for ((r = 0; r < rounds; r++)); do
      "$measure" "$stepahead" -m "${model[$shape]}" -T "" "$file" >"$work/time"
      awk '{ print $1 }' "$work/time" >>"$work/cpu"
      awk '{ print $2 }' "$work/time" >>"$work/peak"
    done
    cpu=$(median <"$work/cpu"); peak=$(median <"$work/peak")
    instr=-
    if [ "${OZM_CALLGRIND:-0}" = 1 ]; then
      total=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$stepahead" \
                -m "${model[$shape]}" -T "" "$file" 2>&1 >/dev/null |
              sed -n 's/.*refs: *//p' | tr -d ,)
      instr=$(awk -v t="$total" -v l="$lines" 'BEGIN { printf "%.1fk", t / l / 1000 }')
    fi
    awk -v s="$shape" -v l="$lines" -v c="$cpu" -v p="$peak" -v i="$instr" 'BEGIN {
      printf "%-11s %8d | %8.4f %8.1f %10.0f %7.0f | %9s\n", s, l, c, p / 1024,
             (c > 0 ? l / c : 0), p * 1024 / l, i }'
  done
done
