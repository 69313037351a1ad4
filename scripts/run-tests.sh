#!/usr/bin/env bash
# Sets up a fresh machine, then builds and runs every test twice:
# a normal build and one under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${OZM_JOBS:-$(nproc)}

"$root/scripts/build.sh" "$root/build/release"
ctest --test-dir "$root/build/release" --output-on-failure --parallel "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$root/scripts/build.sh" "$root/build/sanitize" -DOZM_SANITIZE=ON -DOZM_BENCHMARKS=OFF
ctest --test-dir "$root/build/sanitize" --output-on-failure --parallel "$jobs"

# Each fuzz target replays its corpus and fuzzes for a minute; any finding fails the run.
"$root/scripts/fuzz.sh" 60
