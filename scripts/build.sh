#!/usr/bin/env bash
# Installs the dependencies and builds korvel.
#   scripts/build.sh              release build in build/: the programs and the tests
#   scripts/build.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
#   scripts/build.sh --korvel     only the korvel program in build/, with only the
#                                 packages its build needs
# build/ is configured the same way in both of its modes, so that either
# goes on from what the other built. The --korvel mode configures only a
# folder that was never configured, which keeps a rerun on a built tree
# down to make's own check; cmake --build configures again by itself when a
# CMakeLists.txt changed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

build="$root/build"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEL_WERROR=ON)
# build/ compiles without debug information: the same code in a fifth less
# time. The sanitizer build keeps it for the source lines in its reports.
case ${1:-} in
  --sanitize)
    build="$root/build-asan"
    flags+=(-DKORVEL_SANITIZE=ON)
    "$root/scripts/install-deps.sh" ;;
  --korvel)
    flags+=(-DKORVEL_DEBUG_INFO=OFF)
    "$root/scripts/install-deps.sh" --build ;;
  '')
    flags+=(-DKORVEL_DEBUG_INFO=OFF)
    "$root/scripts/install-deps.sh" ;;
  *) echo "usage: scripts/build.sh [--sanitize | --korvel]" >&2; exit 2 ;;
esac

if [ "${1:-}" = --korvel ]; then
  echo "==> building korvel in build/" >&2
  [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
  # The build's progress goes with these lines to stderr, which leaves
  # stdout to the example's report.
  cmake --build "$build" --target korvel -j "$(nproc)" >&2
else
  cmake -S "$root" -B "$build" "${flags[@]}" >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi
