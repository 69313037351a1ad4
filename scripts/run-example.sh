#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the main program on a bundled example. It runs from
# the repository's root and names the model by its relative path, which the diagram's "file"
# members repeat, so that the output is the same wherever the clone lies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release"
cd "$root"
build/release/src/lanechart -m Switch -T "Switch.switch_on,Switch.return" examples/switch.ozm
