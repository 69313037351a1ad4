#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, ASan and UBSan) and runs every fuzz target
# for a while on the seed corpus: fuzz.sh [seconds-per-target] [parallel-processes-per-target]
# New corpus entries, findings and each target's full log stay in build/fuzz; the script prints
# one line per target (its runs and findings) and fails on any finding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
processes=${2:-1}
build="$root/build/fuzz"
jobs=$(nproc)
((jobs > 4)) && jobs=4

cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
# One target a line: its name, its dictionary and its seed folders, relative to fuzz/.
mapfile -t lines <"$build/fuzzers.txt"
targets=()
for line in "${lines[@]}"; do
  [ -n "$line" ] && targets+=("${line%% *}")
done
# The build's own lines go to its log, shown only when it fails.
if ! cmake --build "$build" --parallel "$jobs" --target "${targets[@]}" >"$build/build.log" 2>&1; then
  cat "$build/build.log" >&2
  exit 1
fi

# A small quarantine recycles memory instead of faulting in fresh pages on every input.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

logs="$build/logs"
mkdir -p "$logs"
status=0
for line in "${lines[@]}"; do
  [ -z "$line" ] && continue
  read -r target dict seedFolders <<<"$line"
  seeds=()
  for folder in $seedFolders; do
    [ -d "$root/fuzz/$folder" ] && seeds+=("$root/fuzz/$folder")
  done
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  # Imports of the input are looked up in the working directory: give each run an empty one.
  workdir="$build/run/$target"
  rm -rf "$findings" "$workdir"
  mkdir -p "$corpus" "$findings" "$workdir"
  parallel=()
  ((processes > 1)) && parallel=(-fork="$processes")
  log="$logs/$target.log"
  crashed=0
  # The power schedule looks up every feature of every run in its list of rare features; left at
  # its default that list keeps each feature seen fewer than 256 times, tens of thousands here,
  # and the look-ups cost several times the run itself. Held to the rarest hundred it stays cheap.
  (cd "$workdir" && "$build/$target" "${parallel[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -entropic_feature_frequency_threshold=1 \
    -dict="$root/fuzz/$dict" -artifact_prefix="$findings/" \
    -print_final_stats=1 "$corpus" "${seeds[@]}" </dev/null >"$log" 2>&1) || crashed=1
  found=$(find "$findings" -type f | wc -l)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  echo "$target: ${seconds} s, ${runs:-?} runs, $found findings (log: $log)"
  if ((crashed || found)); then
    status=1
    # The end of the log holds the failure's report.
    tail -n 40 "$log" >&2
    ((found)) && ls "$findings" >&2
  fi
done
exit "$status"
