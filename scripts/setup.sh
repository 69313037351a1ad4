#!/usr/bin/env bash
# Installs the Debian packages that are missing: setup.sh for what the programs need,
# setup.sh --tests for that and what the tests, benchmarks and fuzz targets need besides.
# Never asks: it runs as root with no standard input, as on CI.
set -euo pipefail

packages=(g++ cmake ninja-build bison flex libboost-dev python3)
if [ "${1:-}" = "--tests" ]; then
  # The distribution's default clang, and the sanitizer and libFuzzer runtimes that match it; a
  # JSON parser library, the fuzz checks' second opinion beside their own strict checker.
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev clang-format
             nlohmann-json3-dev)
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq </dev/null
  apt-get install -y -qq "${missing[@]}" </dev/null
fi
