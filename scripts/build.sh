#!/usr/bin/env bash
# Installs the dependencies and builds korvel.
#   scripts/build.sh              release build in build/
#   scripts/build.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON)
if [ "${1:-}" = --sanitize ]; then
  build="$root/build-asan"
  flags+=(-DKORVEL_SANITIZE=ON)
fi
cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
