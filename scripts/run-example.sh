#!/usr/bin/env bash
# Installs what building korvel needs, builds the korvel program alone and
# solves a shipped example. scripts/test.sh later goes on in the same build/.
#   scripts/run-example.sh [examples/FILE] [korvel options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Every line of the set-up goes to stderr, whatever prints it: stdout is
# korvel's report alone.
"$root/scripts/build.sh" --korvel >&2
problem=${1:-$root/examples/queens6.txt}
shift || true
echo "==> running korvel ${*:+$* }$problem" >&2
exec "$root/build/src/korvel" "$@" "$problem"
