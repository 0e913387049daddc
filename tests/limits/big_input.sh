#!/usr/bin/env bash
# Generates a large SAT problem with a known answer (gen_problem.py), solves
# it with korvel and checks the answer: n variables, n + 1 validations, the
# assignment 0...01 and SATISFIABLE, exit status 0 and nothing on stderr.
# With /usr/bin/time it also reports the peak memory and the times, and with
# --memory-bound it checks that the peak stays within 128 MB plus four times
# the file's size.
#
#   big_input.sh [--memory-bound] KORVEL KIND VARIABLES [CLAUSES_PER_VARIABLE]
#
# For example, the 50 MB inputs:
#   big_input.sh build/src/korvel conjunction 100000 22
#   big_input.sh build/src/korvel nested 100000 22
set -u
bound=
[ "${1:-}" = --memory-bound ] && { bound=1; shift; }
korvel=$1 kind=$2 n=$3 per_variable=${4:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$here/gen_problem.py" "$kind" "$n" "$per_variable" >"$work/problem.txt" || exit 2
bytes=$(wc -c <"$work/problem.txt")

timer=()
[ -x /usr/bin/time ] && timer=(/usr/bin/time -f '%M %e %U %S' -o "$work/time")
"${timer[@]}" "$korvel" "$work/problem.txt" >"$work/out" 2>"$work/err"
status=$?

failed=0
fail() { echo "$kind $n: $*"; failed=1; }
[ $status -eq 0 ] || fail "exit status $status"
[ -s "$work/err" ] && fail "stderr: $(head -c 300 "$work/err")"
grep -qx "number of variables   : $n" "$work/out" || fail "wrong variable count"
grep -qx "number of validations : $((n + 1))" "$work/out" || fail "wrong count of validations"
grep -qx "$(printf '%0*d' $((n - 1)) 0)1" "$work/out" || fail "wrong assignment"
[ "$(tail -c 11 "$work/out")" = SATISFIABLE ] || fail "no verdict SATISFIABLE at the end"

summary="$kind $n x $per_variable: $bytes bytes"
if [ -s "$work/time" ]; then
  read -r peak_kb elapsed user system <"$work/time"
  summary+=", peak $((peak_kb / 1024)) MB, $elapsed s elapsed ($user s user, $system s system)"
  limit_kb=$((128 * 1024 + 4 * bytes / 1024))
  [ -n "$bound" ] && [ "$peak_kb" -gt "$limit_kb" ] && fail "peak memory $peak_kb KB over $limit_kb KB"
fi
echo "$summary"
exit $failed
