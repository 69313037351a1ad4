#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs the main program on a bundled example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release"
"$root/build/release/src/lanechart" -m Switch -T "Switch.switch_on,Switch.return" "$root/examples/switch.ozm"
