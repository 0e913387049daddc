#!/usr/bin/env bash
# korvel-cnf's output as a user meets it: -o writes the same problem as
# standard output; a failed conversion leaves no file behind and an earlier
# file untouched; standard input is read when no file or "-" is named; a
# full disk is an error. The same for the answer to korvel's report
# (--answer): a report that does not answer the CNF is refused in one line
# and leaves no file.
#   output_file.sh KORVEL_CNF FIXTURES
set -u
converter=$1 fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0
fail() { echo "FAILED: $*"; failed=1; }
# The folder must hold exactly the names given.
only() {
  local actual
  actual=$(ls -A | tr '\n' ' ')
  [ "$actual" = "$* " ] || fail "$1: folder holds '$actual', expected '$* '"
}

umask 022
cp "$fixtures/small.cnf" "$fixtures/more_clauses.cnf" .
"$converter" small.cnf >expected.txt || fail "conversion to standard output"

# -o: the same text, a file of the usual mode, no temporary file left.
"$converter" -o out.txt small.cnf || fail "-o exit status"
cmp -s out.txt expected.txt || fail "-o writes other text than standard output"
[ "$(stat -c %a out.txt)" = 644 ] || fail "-o file mode $(stat -c %a out.txt)"
only expected.txt more_clauses.cnf out.txt small.cnf

# A failed conversion: status 1, nothing new, an earlier file untouched.
rm out.txt
"$converter" more_clauses.cnf --output=out.txt 2>err.txt && fail "malformed input with -o succeeded"
grep -q '^korvel-cnf: more_clauses.cnf:3: ' err.txt || fail "message: $(cat err.txt)"
rm err.txt
only expected.txt more_clauses.cnf small.cnf
echo earlier >out.txt
"$converter" more_clauses.cnf -o out.txt 2>/dev/null && fail "malformed input over a file succeeded"
[ "$(cat out.txt)" = earlier ] || fail "an earlier output file was changed"
only expected.txt more_clauses.cnf out.txt small.cnf

# Targets that cannot be written.
message=$("$converter" small.cnf -o missing/out.txt 2>&1) && fail "-o into a missing folder succeeded"
[ "$message" = "korvel-cnf: cannot create a temporary file for missing/out.txt: No such file or directory" ] ||
  fail "message: $message"
mkdir taken
"$converter" small.cnf -o taken 2>/dev/null && fail "-o onto a folder succeeded"
only expected.txt more_clauses.cnf out.txt small.cnf taken
message=$("$converter" small.cnf 2>&1 >/dev/full) && fail "writing to a full disk succeeded"
[ "$message" = "korvel-cnf: cannot write standard output: No space left on device" ] || fail "message: $message"

# Standard input: the same problem under the name stdin.
sed -e 's/from small.cnf$/from <stdin>/' -e 's/^(benchmark small$/(benchmark stdin/' expected.txt >from_stdin.txt
"$converter" <small.cnf | cmp -s - from_stdin.txt || fail "no file named: not read from standard input"
"$converter" - <small.cnf | cmp -s - from_stdin.txt || fail "'-': not read from standard input"
"$converter" -o piped.txt <small.cnf && cmp -s piped.txt from_stdin.txt || fail "standard input to -o"

# --answer: the same answer to -o, and with the report or the CNF on
# standard input.
for report in small.report empty.report small_cut.report broken.report counter.report chain.report; do
  cp "$fixtures/$report" .
done
rm -f out.txt piped.txt
"$converter" --answer small.report small.cnf >answer.txt || fail "--answer exit status"
grep -qx 's SATISFIABLE' answer.txt || fail "--answer: $(cat answer.txt)"
"$converter" --answer small.report small.cnf -o out.txt && cmp -s out.txt answer.txt ||
  fail "--answer -o writes other text than standard output"
"$converter" --answer - small.cnf <small.report | cmp -s - answer.txt || fail "--answer -: not read from standard input"
"$converter" --answer small.report <small.cnf | cmp -s - answer.txt || fail "--answer: the CNF not read from standard input"

# Reports that do not answer small.cnf: empty, cut short, an error, a REACH
# problem's, another CNF's. Status 1, one line naming the report, nothing
# on standard output, no file, an earlier one untouched.
for report in empty.report small_cut.report broken.report counter.report chain.report; do
  echo earlier >out.txt
  "$converter" --answer $report small.cnf -o out.txt >stdout.txt 2>err.txt
  status=$?
  [ $status = 1 ] || fail "$report: exit status $status"
  [ "$(wc -l <err.txt)" = 1 ] && grep -q "^korvel-cnf: $report: " err.txt || fail "$report: message $(cat err.txt)"
  [ -s stdout.txt ] && fail "$report: standard output $(cat stdout.txt)"
  [ "$(cat out.txt)" = earlier ] || fail "$report: an earlier output file was changed"
  rm out.txt
  "$converter" --answer - small.cnf -o out.txt <$report 2>err.txt && fail "$report from standard input accepted"
  grep -q "^korvel-cnf: <stdin>: " err.txt || fail "$report from standard input: message $(cat err.txt)"
  [ -e out.txt ] && fail "$report from standard input: -o file written"
done
rm answer.txt stdout.txt err.txt ./*.report
only expected.txt from_stdin.txt more_clauses.cnf small.cnf taken

[ $failed = 0 ] && echo "all output checks passed"
exit $failed
