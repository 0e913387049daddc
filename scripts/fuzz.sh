#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang and runs it.
#   scripts/fuzz.sh SECONDS [libFuzzer flags...]
#
# Build folder: build-fuzz/ (or $KORVEL_FUZZ_BUILD). The seed corpus is made
# there from the golden fixtures and the examples at every run; inputs the
# fuzzer finds worth keeping collect in corpus/ and stay for the next run.
# A crash, hang, leak or sanitizer report stops the run with a non-zero
# status and leaves the input in artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: scripts/fuzz.sh SECONDS [libFuzzer flags...]}
shift
build=${KORVEL_FUZZ_BUILD:-$root/build-fuzz}

compiler=${CXX:-}
if [ -z "$compiler" ]; then
  for candidate in clang++ clang++-14; do
    if command -v "$candidate" >/dev/null; then compiler=$candidate; break; fi
  done
fi
[ -n "$compiler" ] || { echo "fuzz.sh: clang++ is needed" >&2; exit 2; }

CXX=$compiler cmake -S "$root" -B "$build" -DKORVEL_FUZZ=ON -DKORVEL_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target korvel_fuzz -j 2

work=$build/fuzz
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"
# Every problem file the project ships, small enough to mutate.
find "$root/tests/e2e/fixtures" "$root/examples" -type f -name '*.txt' -size -64k \
  -exec cp {} "$work/seeds/" \;

"$build/tests/fuzz/korvel_fuzz" \
  -dict="$root/tests/fuzz/problem.dict" \
  -max_total_time="$seconds" \
  -max_len=8192 \
  -timeout=20 \
  -rss_limit_mb=2048 \
  -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" \
  "$@" \
  "$work/corpus" "$work/seeds"
