#!/usr/bin/env bash
# korvel-aig on the command line: the written problem byte for byte, the
# same problem from standard input, -o that appears only on success, the
# error messages and exit statuses, and korvel solving the result.
#
#   cli_test.sh KORVEL_AIG KORVEL
set -u
aig=$1 korvel=$2
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0

check() {  # NAME CONDITION-STATUS
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else echo "FAIL: $1"; failures=$((failures + 1)); fi
}

# One error case: ARGS... must exit 1 with exactly MESSAGE on stderr and
# nothing on stdout.
expect_error() {
  local name=$1 message=$2; shift 2
  (cd "$work" && "$aig" "$@") >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  [ "$status" -eq 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "$message" ]
  local ok=$?
  [ $ok -eq 0 ] || { echo "  status $status, stderr:"; sed 's/^/    /' "$work/err"; }
  check "$name" $ok
}

cp "$examples/counter2_enable.aag" "$work/"
printf 'aag 1 0 1 0 0 1\n2 3\n4\n' >"$work/bad_literal.aag"

# The written problem, byte for byte.
(cd "$work" && "$aig" counter2_enable.aag) >"$work/stdout.txt"
cmp -s "$work/stdout.txt" "$here/expected/counter2_enable.txt"
check "counter2_enable.aag converts as expected" $?

# Standard input: the same problem under the name "aiger".
strip() { grep -v '^;' "$1" | sed 1d; }
"$aig" <"$work/counter2_enable.aag" >"$work/stdin.txt"
diff <(strip "$work/stdin.txt") <(strip "$work/stdout.txt") >/dev/null && grep -q '^(benchmark aiger$' "$work/stdin.txt"
check "standard input gives the same problem" $?
"$aig" - <"$work/counter2_enable.aag" | cmp -s - "$work/stdin.txt"
check "- reads standard input" $?

# -o: the same text, no temporary file left behind.
(cd "$work" && "$aig" counter2_enable.aag -o written.txt) && cmp -s "$work/written.txt" "$work/stdout.txt"
check "-o writes the problem" $?
[ -z "$(find "$work" -name '*.tmp-*')" ]
check "-o leaves no temporary file" $?

# A failed conversion leaves no new file and an old one unchanged.
expect_error "-o with a malformed input" \
  "korvel-aig: bad_literal.aag:3: a bad-state literal 4 exceeds the largest literal 3" bad_literal.aag -o new.txt
[ ! -e "$work/new.txt" ] && [ -z "$(find "$work" -name '*.tmp-*')" ]
check "a failed conversion leaves no output file" $?
echo keep >"$work/old.txt"
expect_error "-o over an old file with a malformed input" \
  "korvel-aig: bad_literal.aag:3: a bad-state literal 4 exceeds the largest literal 3" bad_literal.aag -o old.txt
[ "$(cat "$work/old.txt")" = keep ]
check "a failed conversion leaves an old file unchanged" $?

expect_error "missing input file" \
  "korvel-aig: nothing.aag: cannot open: No such file or directory" nothing.aag
mkdir "$work/folder"
expect_error "input is a folder" "korvel-aig: folder: cannot be read" folder
expect_error "output is a folder" \
  "korvel-aig: folder: cannot replace it with the written file: Is a directory" counter2_enable.aag -o folder
[ -z "$(find "$work" -name '*.tmp-*')" ]
check "a failed rename leaves no temporary file" $?
expect_error "output folder missing" \
  "korvel-aig: no/such/dir/x.txt: cannot create a temporary file beside it: No such file or directory" \
  counter2_enable.aag -o no/such/dir/x.txt
expect_error "property beyond the file" \
  "korvel-aig: counter2_enable.aag: there is no bad-state property 1: the model has 1, counted from 0" \
  counter2_enable.aag -p 1
expect_error "property not a number" \
  "korvel-aig: the argument ('first') for option '--property' is invalid: expected an index or 'any'
Try 'korvel-aig --help' for more information." counter2_enable.aag -p first
expect_error "unknown option" \
  "korvel-aig: unrecognised option '--fast'
Try 'korvel-aig --help' for more information." --fast counter2_enable.aag

"$aig" --help | grep -q -- '--property'
check "--help lists the options" $?

# korvel solves the written problem: three counting steps with en set.
"$korvel" "$work/written.txt" >"$work/solved.txt"
grep -q '^REACH SUCCEEDED$' "$work/solved.txt" &&
  [ "$(sed -n '/validation/,/^$/p' "$work/solved.txt" | grep -cE '^ +[0-9]+        [01]{3}$')" -eq 4 ] &&
  grep -qE '^ +2        111$|^ +3        111$' "$work/solved.txt"
check "korvel finds the path of length 3" $?

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
