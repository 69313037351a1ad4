#!/usr/bin/env bash
# Times whole stepahead processes that load a model spread over many small files, in the two
# shapes that once cost the square of their number of files:
#   distinct: model.ozm imports f1.ozm ... fN-1.ozm, each file imported once, side by side;
#   chain:    model.ozm imports f1.ozm, which imports f2.ozm, and so on.
#   run-imports.sh <build-dir> [rounds] [files...]       (defaults: 1 round; 10000 100000)
# Per shape and size: the median of the rounds' CPU (user+system) and peak, and the CPU per file;
# with OZM_CALLGRIND=1 also the instructions per file of one run.
set -euo pipefail
build=$(realpath "$1"); shift
rounds=${1:-1}; [ $# -gt 0 ] && shift
sizes=("$@"); ((${#sizes[@]})) || sizes=(10000 100000)
stepahead="$build/src/stepahead"
measure="$build/benchmarks/measure_process"
for tool in "$stepahead" "$measure"; do
  [ -x "$tool" ] || { echo "no $tool: build with OZM_BENCHMARKS=ON first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the files of one shape into the current directory.
generate() {
  python3 - "$1" "$2" <<'EOF'
import sys
shape, count = sys.argv[1], int(sys.argv[2])
body = "interface %s {\n  in void a();\n  behaviour {\n    on a: {}\n  }\n}\n"
for i in range(count):
    name = "model.ozm" if i == 0 else "f%d.ozm" % i
    if shape == "chain":
        imports = "import f%d.ozm;\n" % (i + 1) if i + 1 < count else ""
    else:
        imports = "".join("import f%d.ozm;\n" % j for j in range(1, count)) if i == 0 else ""
    with open(name, "w") as out:
        out.write(imports + body % ("M" if i == 0 else "F%d" % i))
EOF
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-9s %7s | %8s %8s %11s | %11s\n' shape files cpu-s peak-MB cpu-us/file instr/file
for shape in distinct chain; do
  for n in "${sizes[@]}"; do
    dir="$work/$shape-$n"
    mkdir -p "$dir"
    (cd "$dir" && generate "$shape" "$n")
    : >"$work/cpu"; : >"$work/peak"
    for ((r = 0; r < rounds; r++)); do
      (cd "$dir" && "$measure" "$stepahead" -m M -T M.a model.ozm) >"$work/time"
      awk '{ print $1 }' "$work/time" >>"$work/cpu"
      awk '{ print $2 }' "$work/time" >>"$work/peak"
    done
    cpu=$(median <"$work/cpu"); peak=$(median <"$work/peak")
    instr=-
    if [ "${OZM_CALLGRIND:-0}" = 1 ]; then
      total=$(cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$stepahead" \
                -m M -T M.a model.ozm 2>&1 >/dev/null | sed -n 's/.*refs: *//p' | tr -d ,)
      instr=$(awk -v t="$total" -v n="$n" 'BEGIN { printf "%.1fk", t / n / 1000 }')
    fi
    awk -v s="$shape" -v n="$n" -v c="$cpu" -v p="$peak" -v i="$instr" 'BEGIN {
      printf "%-9s %7d | %8.2f %8.1f %11.1f | %11s\n", s, n, c, p / 1024, c * 1e6 / n, i }'
    rm -rf "$dir"
  done
done
