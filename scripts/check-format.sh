#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of it (.clang-format);
# `clang-format -i <file>` mends one. Releases of clang-format lay out the same code differently,
# so the check runs only with the release the tree is formatted with, and exits with status 2,
# naming both releases, when only another one is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
expected=14

# major <command>: the major release of that clang-format, or nothing when it is not installed.
major() {
  command -v "$1" >/dev/null 2>&1 || return 0
  "$1" --version | sed -nE 's/.*clang-format version ([0-9]+).*/\1/p'
}

formatter=
for candidate in "clang-format-$expected" clang-format; do
  if [ "$(major "$candidate")" = "$expected" ]; then
    formatter=$candidate
    break
  fi
done
if [ -z "$formatter" ]; then
  found=$(major clang-format)
  installed="clang-format $found is installed"
  [ -n "$found" ] || installed="no clang-format is installed"
  echo "check-format.sh: the tree is formatted with clang-format $expected, but $installed;" \
    "install clang-format-$expected" >&2
  exit 2
fi
git ls-files -z '*.cpp' '*.h' | xargs -0 "$formatter" --dry-run -Werror
