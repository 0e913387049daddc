#!/usr/bin/env bash
# Builds korvel's libFuzzer targets with clang and runs one of them.
#   scripts/fuzz.sh [--fast] SECONDS [TARGET] [libFuzzer flags...]
#
# TARGET is reader (the default: problem files through the reader, the
# validation and the solvers), command_line (arguments through the option
# parser and its error messages) or differential (small generated problems
# whose printed answers are checked against a brute-force evaluation).
#
# --fast, for long campaigns: built without AddressSanitizer and without
# comparison tracing (UndefinedBehaviorSanitizer and coverage stay), with
# coverage of korvel's own code only (not of the C++ library's templates;
# for the differential target not of Boost's either), run without
# libFuzzer's entropic scheduling, whose bookkeeping of rare
# features cost more per execution than most inputs' solving. Several
# times the executions per second, but a memory error that crashes nothing
# goes unseen: replay the corpus it grows under the default build, e.g.
# build-fuzz/tests/fuzz/korvel_fuzz -runs=0 build-fuzz-fast/fuzz-reader/corpus
# Build folder build-fuzz-fast/, with corpora of its own.
#
# Build folder: build-fuzz/ (or $KORVEL_FUZZ_BUILD). The seed corpus is made
# in build-fuzz/fuzz-TARGET/ at every run, from the golden fixtures and the
# examples (reader) or the golden cases' command lines (command_line); the
# differential target starts from nothing, since any bytes decode into a
# problem. Inputs the fuzzer finds worth keeping collect in corpus/ there
# and stay for the next run. A crash, hang, leak or sanitizer report stops the run with a
# non-zero status and leaves the input in artifacts/. The last line gives the
# executions and the executions per second.
#
# Inputs that are merely expensive stop a long run too: an exclusive-or
# chain over hundreds of names declared in a scrambled order needs more of
# the package's operation cache than a fuzz input gets and runs for
# minutes. libFuzzer's -fork=1 -ignore_timeouts=1 goes on past them (each
# is left in artifacts/ to look at) and suits campaigns of hours.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage="usage: scripts/fuzz.sh [--fast] SECONDS [reader|command_line|differential] [libFuzzer flags...]"
fast=no
if [ "${1:-}" = --fast ]; then fast=yes; shift; fi
seconds=${1:?$usage}
shift
target=reader
case ${1:-} in
  reader|command_line|differential) target=$1; shift ;;
  -*|'') ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
if [ "$fast" = yes ]; then
  build=${KORVEL_FUZZ_BUILD:-$root/build-fuzz-fast}
  fast_build=ON
  scheduling=(-entropic=0)
else
  build=${KORVEL_FUZZ_BUILD:-$root/build-fuzz}
  fast_build=OFF
  scheduling=()
fi

compiler=${CXX:-}
if [ -z "$compiler" ]; then
  for candidate in clang++ clang++-14; do
    if command -v "$candidate" >/dev/null; then compiler=$candidate; break; fi
  done
fi
[ -n "$compiler" ] || { echo "fuzz.sh: clang++ is needed" >&2; exit 2; }

# Two runs side by side (one target each) take turns at the build.
mkdir -p "$build"
exec 9>"$build/.fuzz-build.lock"
flock 9
CXX=$compiler cmake -S "$root" -B "$build" -DKORVEL_FUZZ=ON -DKORVEL_FUZZ_FAST=$fast_build \
  -DKORVEL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
work=$build/fuzz-$target
rm -rf "$work/seeds"
mkdir -p "$work/seeds" "$work/corpus" "$work/artifacts"

dictionary=()
if [ "$target" = reader ]; then
  binary=korvel_fuzz
  limits=(-max_len=8192 -timeout=20 -rss_limit_mb=2048)
  dictionary=(-dict="$root/tests/fuzz/reader.dict")
  # Every problem file the project ships, small enough to mutate, and the
  # inputs that once made the target fail (tests/fuzz/regressions/).
  find "$root/tests/e2e/fixtures" "$root/examples" "$root/tests/fuzz/regressions" -type f -name '*.txt' -size -64k \
    -exec cp {} "$work/seeds/" \;
elif [ "$target" = differential ]; then
  binary=korvel_fuzz_differential
  # Every byte shapes the problem, so long inputs are tried from the start.
  limits=(-max_len=512 -len_control=0 -timeout=20 -rss_limit_mb=2048)
else
  binary=korvel_fuzz_command_line
  limits=(-max_len=512 -timeout=5 -rss_limit_mb=1024)
  dictionary=(-dict="$root/tests/fuzz/command_line.dict")
  # The arguments of every golden case, one file each, separated by NUL.
  python3 - "$work/seeds" "$root"/tests/e2e/*.cases <<'PY'
import re, shlex, sys
out = sys.argv[1]
for table in sys.argv[2:]:
    for row in open(table, encoding="utf-8", errors="surrogateescape"):
        match = re.match(r"([A-Za-z0-9_.-]+)\|\d+\|(.*)$", row.rstrip("\n"))
        if match:
            arguments = shlex.split(match.group(2))
            with open("%s/%s" % (out, match.group(1)), "wb") as seed:
                seed.write(b"\0".join(a.encode("utf-8", "surrogateescape") for a in arguments))
PY
fi
cmake --build "$build" --target "$binary" -j 2
flock -u 9

# libFuzzer's own output is kept in last-run.log there as well, for the
# summary at the end.
set +e
"$build/tests/fuzz/$binary" \
  "${dictionary[@]}" \
  "${scheduling[@]}" \
  -max_total_time="$seconds" \
  "${limits[@]}" \
  -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" \
  "$@" \
  "$work/corpus" "$work/seeds" 2>&1 | tee "$work/last-run.log"
status=${PIPESTATUS[0]}
set -e
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/last-run.log")
rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/last-run.log")
if [ -z "$runs" ]; then
  # -fork=N prints no final statistics, only its progress lines:
  # "#RUNS: cov: ... exec/s RATE ... time: SECONDSs ...", whose RATE is
  # no average over the run: the average comes from the runs and the time.
  last=$(grep -a -E '^#[0-9]+: ' "$work/last-run.log" | tail -n 1 || true)
  runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' <<<"$last")
  elapsed=$(sed -n 's/.* time: \([0-9]*\)s.*/\1/p' <<<"$last")
  if [ -n "$runs" ] && [ -n "$elapsed" ] && [ "$elapsed" -gt 0 ]; then
    rate=$((runs / elapsed))
  fi
fi
echo "fuzz.sh: $target: ${runs:-?} executions, ${rate:-?} per second"
exit "$status"
