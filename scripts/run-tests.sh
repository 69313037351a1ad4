#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice (a normal build, with the
# benchmarks compiled, and one under AddressSanitizer and UndefinedBehaviorSanitizer), then
# fuzzes each fuzz target for a minute. Each stage's full log stays in its build folder; the
# script ends with one line per stage and the count of tests passed and failed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --tests
jobs=${OZM_JOBS:-$(nproc)}

summary=()
passed=0
failed=0
status=0

# run_ctest <name> <build-dir>: runs the build's tests into <build-dir>/ctest.log, shows the log
# only when a test fails, and adds the build's figures to the summary.
run_ctest() {
  local name=$1 dir=$2 log=$2/ctest.log
  local ok=0
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" >"$log" 2>&1 || ok=1
  ((ok)) && cat "$log"
  # ctest closes with "N% tests passed, F tests failed out of T".
  local line total bad
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"${line:- out of 0}")
  bad=$(sed -E 's/.*, ([0-9]+) tests? failed.*/\1/' <<<"${line:-, 0 tests failed}")
  ((ok && bad == 0)) && bad=1
  passed=$((passed + total - bad))
  failed=$((failed + bad))
  summary+=("$name: $((total - bad)) of $total tests passed (log: $log)")
  ((ok)) && status=1
  return 0
}

# The tree follows its own .clang-format; status 2 means that the wrong release is installed.
mkdir -p "$root/build"
formatStatus=0
"$root/scripts/check-format.sh" >"$root/build/format.log" 2>&1 || formatStatus=$?
if ((formatStatus == 0)); then
  summary+=("format: every C++ file follows .clang-format")
else
  cat "$root/build/format.log"
  if ((formatStatus == 2)); then
    summary+=("format: not checked, $(sed 's/^check-format.sh: //' "$root/build/format.log")")
  else
    summary+=("format: files differ from .clang-format (scripts/check-format.sh)")
  fi
  status=1
fi

"$root/scripts/build.sh" "$root/build/release" -DBUILD_TESTING=ON -DOZM_BENCHMARKS=ON
run_ctest release "$root/build/release"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" "$root/build/sanitize" -DBUILD_TESTING=ON -DOZM_SANITIZE=ON -DOZM_BENCHMARKS=OFF
run_ctest sanitize "$root/build/sanitize"

# Each fuzz target replays its corpus and fuzzes for a minute; any finding fails the run.
fuzzLog="$root/build/fuzz-summary.txt"
mkdir -p "$root/build"
"$root/scripts/fuzz.sh" 60 >"$fuzzLog" || status=1
while IFS= read -r line; do summary+=("fuzz $line"); done <"$fuzzLog"

echo
echo "summary:"
printf '  %s\n' "${summary[@]}"
echo "$passed passed, $failed failed"
exit "$status"
