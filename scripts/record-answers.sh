#!/usr/bin/env bash
# Records the programs' answers on the fuzz corpora, to compare two builds of a rework:
#   record-answers.sh <build-dir> <answers-file> [<corpus-root>]
# Replays the trace target over fuzz/corpus/trace and the model target over the model seeds,
# and over <corpus-root>/trace and <corpus-root>/model when given (e.g. grown corpora).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
answers=$(realpath -m "$2")
extra=${3:-}
cmake --build "$build" --target trace_replay model_replay >/dev/null

traces=("$root/fuzz/corpus/trace")
models=("$root/fuzz/corpus/parser" "$root/fuzz/corpus/preparser" "$root/fuzz/models"
        "$root/examples" "$root/tests/preparser/regressions")
if [ -n "$extra" ]; then
  [ -d "$extra/trace" ] && traces+=("$extra/trace")
  [ -d "$extra/model" ] && models+=("$extra/model")
fi

mkdir -p "$(dirname "$answers")"
rm -f "$answers"
# Imports of a model input are looked up in the working directory: an empty one.
workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
cd "$workdir"
OZM_FUZZ_ANSWERS=$answers "$build/tests/fuzz/trace_replay" "${traces[@]}"
OZM_FUZZ_ANSWERS=$answers "$build/tests/fuzz/model_replay" "${models[@]}"
echo "answers of $(grep -c '^=== input ' "$answers") inputs in $answers"
