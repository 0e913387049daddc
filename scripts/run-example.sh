#!/usr/bin/env bash
# Installs the dependencies, builds korvel and solves a shipped example.
#   scripts/run-example.sh [examples/FILE] [korvel options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" >/dev/null
problem=${1:-$root/examples/queens6.txt}
shift || true
"$root/build/src/korvel" "$@" "$problem"
