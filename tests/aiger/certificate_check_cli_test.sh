#!/usr/bin/env bash
# certificate_check on the command line: its one line on stdout and its
# exit status for an accepted and a refused certificate, -p, and the
# messages of unreadable files and usage errors.
#
#   certificate_check_cli_test.sh CERTIFICATE_CHECK
set -u
check_program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# NAME STATUS STDOUT STDERR ARGS...: exactly this status, stdout and stderr
# (stderr compared up to its first line only when STDERR ends in "...").
expect() {
  local name=$1 status=$2 out=$3 err=$4; shift 4
  (cd "$work" && "$check_program" "$@") >"$work/out" 2>"$work/err"
  local got=$?
  local got_err
  got_err=$(cat "$work/err")
  if [ "${err%...}" != "$err" ]; then got_err=$(head -n 1 "$work/err"); got_err=${got_err:0:${#err}-3}...; fi
  if [ "$got" -ne "$status" ] || [ "$(cat "$work/out")" != "$out" ] || [ "$got_err" != "$err" ]; then
    echo "FAIL: $name: status $got"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}

# x takes y's value, y stays 0; bad when x is 1. Not inductive alone.
printf 'aag 2 0 2 0 0 1\n2 4\n4 4\n2\n' >"$work/shift.aag"
printf 'aag 3 0 2 0 1 1\n2 4\n4 4\n7\n6 3 5\n' >"$work/strengthened.aag"
# Two latches stuck at 0, one bad-state property each; the witness covers x.
printf 'aag 2 0 2 0 0 2\n2 2\n4 4\n2\n4\n' >"$work/two.aag"
printf 'aag 2 0 2 0 0 1\n2 2\n4 4\n2\n' >"$work/first.aag"
printf 'aag 2 0 2\n' >"$work/broken.aag"

expect "an accepted certificate" 0 "certificate accepted" "" shift.aag strengthened.aag
expect "a refused certificate" 1 "certificate refused: step: the property is not inductive" "" shift.aag shift.aag
expect "-p 0" 0 "certificate accepted" "" -p 0 two.aag first.aag
expect "-p 1" 1 "certificate refused: property: the witness's property does not imply the model's" "" \
  two.aag first.aag -p 1
expect "-p any" 1 "certificate refused: property: the witness's property does not imply the model's" "" \
  -p any two.aag first.aag
expect "a property the model lacks" 2 "" \
  "certificate_check: two.aag: no property 5: the model has 2 bad-state properties" -p 5 two.aag first.aag
expect "a missing file" 2 "" \
  "certificate_check: missing.aag: cannot open: No such file or directory" shift.aag missing.aag
expect "a malformed file" 2 "" \
  "certificate_check: broken.aag: line 1: the header has 5 to 9 numbers: M I L O A [B C J F]" broken.aag shift.aag
expect "no files" 2 "" "certificate_check: expected a model and a witness..."
expect "three files" 2 "" "certificate_check: expected a model and a witness..." shift.aag shift.aag shift.aag
expect "-p without a value" 2 "" "certificate_check: -p needs a property index or any..." shift.aag shift.aag -p
expect "-p with a word" 2 "" "certificate_check: -p takes a property index or any, not 'all'..." -p all shift.aag shift.aag
expect "an unknown option" 2 "" "certificate_check: unknown option --time..." --time shift.aag shift.aag

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all passed"
