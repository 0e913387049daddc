#!/usr/bin/env bash
# One golden end-to-end case: the program (korvel or a converter) runs in
# the fixtures folder next to the table with the arguments of the case's
# row; its stdout, stderr and exit status must match the expected files
# byte for byte. Only the figure before " seconds elapsed" is masked.
#
#   run_case.sh PROGRAM TABLE NAME [--bless]
#
# A table row is NAME|STATUS|ARGUMENTS, the arguments in shell syntax.
# Expected output lives in expected/NAME.stdout and expected/NAME.stderr
# next to the table (a missing file means empty). --bless writes them from
# the actual run, for review before committing.
set -u
program=$1 table=$2 name=$3 bless=${4:-}
here=$(cd "$(dirname "$table")" && pwd)

row=$(awk -F'|' -v n="$name" '$1 == n { print; exit }' "$table")
[ -n "$row" ] || { echo "no row $name in $table"; exit 2; }
IFS='|' read -r _ status args <<<"$row"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mask() { sed -E 's/^[-+.0-9eE]+( seconds elapsed)/<seconds>\1/' "$1"; }

cd "$here/fixtures" || exit 2
eval "set -- $args"
"$program" "$@" >"$work/stdout" 2>"$work/stderr" </dev/null
actual=$?

if [ "$bless" = --bless ]; then
  for s in stdout stderr; do
    if [ -s "$work/$s" ]; then mask "$work/$s" >"$here/expected/$name.$s"; else rm -f "$here/expected/$name.$s"; fi
  done
  echo "$name: exit status $actual (table says $status)"
  exit 0
fi

failed=0
for s in stdout stderr; do
  expected="$here/expected/$name.$s"
  [ -f "$expected" ] || expected=/dev/null
  mask "$work/$s" >"$work/$s.masked"
  if ! cmp -s "$expected" "$work/$s.masked"; then
    echo "$s differs from $expected:"
    diff -u "$expected" "$work/$s.masked" | head -n 60
    failed=1
  fi
done
if [ "$actual" != "$status" ]; then
  echo "exit status $actual, expected $status"
  failed=1
fi
exit $failed
