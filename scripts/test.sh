#!/usr/bin/env bash
# Installs the dependencies, builds korvel and its tests, and runs the whole suite.
#   scripts/test.sh               release build in build/
#   scripts/test.sh --sanitize    the same suite under AddressSanitizer + UndefinedBehaviorSanitizer
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" "$@"
build="$root/build"
[ "${1:-}" = --sanitize ] && build="$root/build-asan"
# A configure that found no GoogleTest left the tests out: that fails here.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
