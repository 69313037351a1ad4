#!/usr/bin/env bash
# Pairs the whole lanechart process with the whole stepahead process on the same trace of the
# bundled switch, round by round, for each model and size:
#   run-lanechart.sh <build-dir> [rounds] [events...]     (defaults: 2 rounds; 100000 1000000)
# Models: Switch (the interface alone) and Wall (the component with its two ports). Per row: CPU
# (user+system) and peak of both, lanechart's CPU ratio to stepahead's, its JSON bytes per event
# and its peak against its JSON; with OZM_CALLGRIND=1 also both instruction counts per event, of
# one run each.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1"); shift
rounds=${1:-2}; [ $# -gt 0 ] && shift
sizes=("$@"); ((${#sizes[@]})) || sizes=(100000 1000000)
measureProcess="$build/benchmarks/measure_process"
for tool in "$build/src/stepahead" "$build/src/lanechart" "$measureProcess"; do
  [ -x "$tool" ] || { echo "no $tool: build with OZM_BENCHMARKS=ON first" >&2; exit 1; }
done
model="$root/examples/switch.ozm"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# cycle <model>: the trace entries that the model's trace repeats.
cycle() {
  case $1 in
    Switch) echo "Switch.switch_on Switch.return Switch.switch_off Switch.return" ;;
    Wall) echo "s.switch_on l.light l.return s.return s.switch_off l.dark l.return s.return" ;;
  esac
}

# instructions <command...>: the command's instruction count, by callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}

printf '%-6s %-9s %5s | %8s %8s | %8s %8s | %6s %7s %9s\n' model events round stepahead-s MB \
  lanechart-s MB ratio JSON-B/ev peak/JSON
for m in Switch Wall; do
  for n in "${sizes[@]}"; do
    trace="$work/$m-$n"
    awk -v n="$n" -v c="$(cycle "$m")" 'BEGIN { k = split(c, e, " ");
                                              for (i = 0; i < n; i++) print e[i % k + 1] }' >"$trace"
    json=$("$build/src/lanechart" -m "$m" -t "$trace" "$model" | wc -c)
    for ((r = 1; r <= rounds; r++)); do
      read -r scpu skb < <("$measureProcess" "$build/src/stepahead" -m "$m" -t "$trace" "$model")
      read -r lcpu lkb < <("$measureProcess" "$build/src/lanechart" -m "$m" -t "$trace" "$model")
      awk -v m="$m" -v n="$n" -v r="$r" -v sc="$scpu" -v sk="$skb" -v lc="$lcpu" -v lk="$lkb" \
        -v j="$json" 'BEGIN {
        printf "%-6s %-9d %5d | %8.4f %8.1f | %8.4f %8.1f | %6.2f %7.0f %9.2f\n", m, n, r, sc,
               sk / 1024, lc, lk / 1024, (sc > 0 ? lc / sc : 0), j / n, lk * 1024 / j }'
    done
    if [ "${OZM_CALLGRIND:-0}" = 1 ]; then
      s=$(instructions "$build/src/stepahead" -m "$m" -t "$trace" "$model")
      l=$(instructions "$build/src/lanechart" -m "$m" -t "$trace" "$model")
      awk -v m="$m" -v n="$n" -v s="$s" -v l="$l" 'BEGIN {
        printf "%-6s %-9d instructions per event: stepahead %.0f, lanechart %.0f (%.2fx)\n", m, n,
               s / n, l / n, l / s }'
    fi
  done
done
