#!/usr/bin/env bash
# Pairs the whole stepahead process on the bundled switch with the peer simulator's run of the
# same switch, round by round, at each size:
#   run-switch.sh <build-dir> [rounds] [events...]     (defaults: 3 rounds; 100000 1000000)
# Per size and round: CPU (user+system) and peak of both, their CPU ratio, our events per second
# and peak bytes per event, and the peer's; one event is a trace entry for us, a rendezvous and
# an assignment (two steps) for the peer; with OZM_CALLGRIND=1 also both instruction counts per
# event, of one run each. Installs the peer simulator when it is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath "$1"); shift
rounds=${1:-3}; [ $# -gt 0 ] && shift
sizes=("$@"); ((${#sizes[@]})) || sizes=(100000 1000000)
stepahead="$build/src/stepahead"
measureProcess="$build/benchmarks/measure_process"
for tool in "$stepahead" "$measureProcess"; do
  [ -x "$tool" ] || { echo "no $tool: build with OZM_BENCHMARKS=ON first" >&2; exit 1; }
done
if ! command -v spin >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq spin </dev/null >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/switch.pml" "$work/"

# instructions <command...>: the command's instruction count, by callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*refs: *//p' | tr -d ,
}

# measure <out> <command...>: runs the command once and writes "cpu-seconds peak-kilobytes".
measure() {
  local out=$1; shift
  "$measureProcess" "$@" >"$out"
}

printf '%-9s %5s | %8s %8s %9s %7s | %8s %8s | %6s\n' events round ours-s ours-MB ev/s B/ev \
  peer-s peer-MB ratio
for n in "${sizes[@]}"; do
  trace="$work/trace-$n"
  awk -v n="$n" 'BEGIN { split("Switch.switch_on Switch.return Switch.switch_off Switch.return", c, " ");
                         for (i = 0; i < n; i++) print c[i % 4 + 1] }' >"$trace"
  for ((r = 1; r <= rounds; r++)); do
    measure "$work/ours" "$stepahead" -m Switch -t "$trace" "$root/examples/switch.ozm"
    (cd "$work" && measure "$work/peer" spin -q -u$((2 * n)) switch.pml)
    read -r ocpu okb <"$work/ours"
    read -r pcpu pkb <"$work/peer"
    awk -v n="$n" -v r="$r" -v oc="$ocpu" -v ok="$okb" -v pc="$pcpu" -v pk="$pkb" 'BEGIN {
      printf "%-9d %5d | %8.4f %8.1f %9.3g %7.0f | %8.4f %8.1f | %6.2f\n", n, r, oc, ok / 1024,
             (oc > 0 ? n / oc : 0), ok * 1024 / n, pc, pk / 1024, (pc > 0 ? oc / pc : 0) }'
  done
  if [ "${OZM_CALLGRIND:-0}" = 1 ]; then
    ours=$(instructions "$stepahead" -m Switch -t "$trace" "$root/examples/switch.ozm")
    peer=$(cd "$work" && instructions spin -q -u$((2 * n)) switch.pml)
    awk -v n="$n" -v o="$ours" -v p="$peer" 'BEGIN {
      printf "%-9d instructions per event: ours %.0f, peer %.0f (%.2fx)\n", n, o / n, p / n, o / p }'
  fi
done
