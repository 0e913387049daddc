#!/usr/bin/env bash
# korvel-aig on the command line: the written problem byte for byte, the
# same problem from standard input, -o that appears only on success, the
# error messages and exit statuses, and korvel solving the result.
#
#   cli_test.sh KORVEL_AIG KORVEL CERTIFICATE_CHECK
set -u
aig=$1 korvel=$2 certificate_check=$3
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
(cd "$work" && "$aig" --no-simplify counter2_enable.aag) | cmp -s - "$here/expected/counter2_enable_no_simplify.txt"
check "--no-simplify writes the cone as it stands" $?
(cd "$work" && "$aig" --no-reorder counter2_enable.aag) | cmp -s - "$here/expected/counter2_enable_static_order.txt"
check "--no-reorder writes the static order" $?
(cd "$work" && "$aig" --rehearsal-plain-work 0 counter2_enable.aag) | cmp -s - "$here/expected/counter2_enable_sifted.txt"
check "--rehearsal-plain-work 0 sifts from the start" $?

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
expect_error "conflict limit not a count" \
  "korvel-aig: the argument ('-1') for option '--sat-conflicts' is invalid: expected a count of conflicts
Try 'korvel-aig --help' for more information." counter2_enable.aag --sat-conflicts -1
expect_error "rehearsal budget not a count" \
  "korvel-aig: the argument ('many') for option '--rehearsal-work' is invalid: expected a count of nodes
Try 'korvel-aig --help' for more information." counter2_enable.aag --rehearsal-work many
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

# --witness: korvel's report answered in the file's terms, from a file
# and from standard input, after a run with -s 1 and after a whole
# fixpoint alike.
"$korvel" -s 1 "$work/written.txt" >"$work/report.txt"
(cd "$work" && "$aig" --witness report.txt counter2_enable.aag) | cmp -s - "$here/expected/counter2_enable.witness"
check "--witness gives the expected witness" $?
"$korvel" "$work/written.txt" | (cd "$work" && "$aig" --witness - counter2_enable.aag -o witness.txt) &&
  cmp -s "$work/witness.txt" "$here/expected/counter2_enable.witness"
check "--witness - reads a report of the whole fixpoint from standard input" $?

# Reports that are no answer to the problem: one line each, status 1,
# nothing written to -o.
head -n 20 "$work/report.txt" >"$work/cut.txt"
"$korvel" "$examples/hanoi3.txt" >"$work/hanoi.txt"
"$korvel" "$examples/small_sat.txt" >"$work/sat.txt"
: >"$work/empty.txt"
printf '(benchmark broken\n  :logic REACH\n' >"$work/broken.txt"
(cd "$work" && "$korvel" broken.txt) >"$work/error.txt"
sed '/^    0  /i Internal Error: the computed solution is incorrect!' "$work/report.txt" | sed '/^    [0-9]  /d' >"$work/wrong.txt"
# Two properties in one cone: the path to the second is no path to the first.
printf 'aag 11 1 2 0 8 2\n2\n4 15 0\n6 21 0\n22\n18\n8 4 2\n10 4 3\n12 5 2\n14 11 13\n16 6 9\n18 7 8\n20 17 19\n22 4 6\n' \
  >"$work/two.aag"
"$aig" "$work/two.aag" -p 1 | "$korvel" -s 1 /dev/stdin >"$work/second.txt"
while IFS='|' read -r report message options; do
  # shellcheck disable=SC2086
  expect_error "--witness with $report" "korvel-aig: $message" --witness $report $options -o answer.txt
  [ ! -e "$work/answer.txt" ] && [ -z "$(find "$work" -name '*.tmp-*')" ]
  check "--witness with $report writes nothing" $?
done <<'CASES'
cut.txt|cut.txt: the report ends without a verdict: korvel's run was cut short|counter2_enable.aag
hanoi.txt|hanoi.txt: the report is on another problem (other conversion options?): it declares 9 variables, the conversion 3|counter2_enable.aag
sat.txt|sat.txt: the report is on a SAT problem, not on a REACH problem|counter2_enable.aag
empty.txt|empty.txt: the report is empty|counter2_enable.aag
-|<stdin>: the report is empty|counter2_enable.aag
error.txt|error.txt: korvel ended with an error, not a verdict: parse error: parse error at file broken.txt line 3 column 1|counter2_enable.aag
wrong.txt|wrong.txt: korvel found the path it computed incorrect: no witness to give|counter2_enable.aag
second.txt|second.txt: the report's path does not lead the file to bad-state property 0: a report on another problem?|two.aag -p 0
report.txt|counter2_enable.aag: there is no bad-state property 1: the model has 1, counted from 0|counter2_enable.aag -p 1
missing.txt|missing.txt: cannot open: No such file or directory|counter2_enable.aag
folder|folder: cannot be read|counter2_enable.aag
-|the report comes from standard input, so the AIGER file must be named|-
CASES

# --check: the witness alone on stdout, a line per stage on stderr (CPU
# seconds masked), exit status 0 with an answer.
fixtures=$here/fixtures
masked() { sed -E 's/[0-9]+\.[0-9]+ s\)/S s)/g' "$1"; }
check_case() {  # NAME EXPECTED-STDOUT EXPECTED-STDERR ARGS...
  local name=$1 out=$2 err=$3; shift 3
  (cd "$work" && "$aig" --check --korvel "$korvel" "$@") >"$work/check.out" 2>"$work/check.err"
  local status=$?
  [ "$status" -eq 0 ] && cmp -s "$work/check.out" "$out" && diff <(masked "$work/check.err") "$err" >/dev/null
  local ok=$?
  [ $ok -eq 0 ] || { echo "  status $status, stdout and stderr:"; sed 's/^/    /' "$work/check.out" "$work/check.err"; }
  check "$name" $ok
}
cp "$fixtures/token_ring.aag" "$work/"
# Each engine answering in turn: the default schedule, and the engines an
# expert leaves (--engines).
while IFS='|' read -r name witness stderr args; do
  # shellcheck disable=SC2086
  check_case "$name" "$here/expected/$witness" "$here/expected/$stderr" $args
done <<'CASES'
--check answers with the bounded search's witness|counter2_enable.check.witness|counter2_enable.check.stderr|counter2_enable.aag
--check proves a property by k-induction|token_ring.check.witness|token_ring.check.stderr|token_ring.aag
--check proves a property on an abstraction|token_ring.check.witness|token_ring.abstraction.stderr|token_ring.aag --engines search,abstraction,korvel
--check asks korvel about the circuit itself|token_ring.check.witness|token_ring.circuit.stderr|token_ring.aag --engines korvel
--check proves a property with IC3|token_ring.check.witness|token_ring.ic3.stderr|token_ring.aag --engines ic3
--check finds a counterexample with IC3|counter2_enable.ic3.witness|counter2_enable.ic3.stderr|counter2_enable.aag --engines ic3
--check takes k-induction's base from the bounded search|counter2_enable.check.witness|counter2_enable.induction.stderr|counter2_enable.aag --engines induction
CASES
(cd "$work" && "$aig" --check --korvel "$korvel" counter2_enable.aag -o check.txt 2>/dev/null) &&
  cmp -s "$work/check.txt" "$here/expected/counter2_enable.check.witness"
check "--check -o writes the witness" $?

# What the conversion refuses, --check refuses alike.
expect_error "--check with a malformed input" \
  "korvel-aig: bad_literal.aag:3: a bad-state literal 4 exceeds the largest literal 3" --check bad_literal.aag
expect_error "--check with a property beyond the file" \
  "korvel-aig: counter2_enable.aag: there is no bad-state property 1: the model has 1, counted from 0" \
  --check counter2_enable.aag -p 1
expect_error "--check and --witness together" \
  "korvel-aig: --check and --witness answer in different ways: give one of them
Try 'korvel-aig --help' for more information." --check --witness report.txt counter2_enable.aag
expect_error "--korvel-seconds not a number" \
  "korvel-aig: the argument ('soon') for option '--korvel-seconds' is invalid: expected seconds
Try 'korvel-aig --help' for more information." --check --korvel-seconds soon counter2_enable.aag
expect_error "--time-limit not a number" \
  "korvel-aig: the argument ('-1') for option '--time-limit' is invalid: expected seconds
Try 'korvel-aig --help' for more information." --check --time-limit -1 counter2_enable.aag
expect_error "--engines naming no engine" \
  "korvel-aig: the argument ('search,bdd') for option '--engines' is invalid: expected all or a comma-separated list of search, induction, ic3, abstraction, invariants, korvel
Try 'korvel-aig --help' for more information." --check --engines search,bdd counter2_enable.aag

# korvel missing or failing is an error, never a verdict; korvel out of
# its share is no answer (exit status 2); nothing on stdout either way.
expect_error "--check with a korvel that is not there" \
  "korvel-aig: ./no-korvel: cannot run korvel: No such file or directory" \
  --check --korvel ./no-korvel token_ring.aag
# As built, korvel is one folder up from korvel-aig; a korvel-aig with
# neither beside it nor above it, and none on PATH, names the option.
(cd "$work" && PATH=/nonexistent "$aig" --check --engines korvel token_ring.aag) >"$work/out" 2>"$work/err"
[ $? -eq 0 ] && cmp -s "$work/out" "$here/expected/token_ring.check.witness"
check "--check finds korvel one folder up, as built" $?
mkdir -p "$work/alone/bin" && cp "$aig" "$work/alone/bin/korvel-aig"
(cd "$work" && PATH=/nonexistent alone/bin/korvel-aig --check token_ring.aag) >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = \
  "korvel-aig: korvel is neither beside korvel-aig, nor one folder up, nor on PATH: name it with --korvel" ]
check "--check finds no korvel beside korvel-aig, one folder up or on PATH" $?
printf '#!/bin/sh\necho "BDD error: Out of memory" >&2\nexit 1\n' >"$work/failing-korvel"
printf '#!/bin/sh\nwhile :; do :; done\n' >"$work/busy-korvel"
printf '#!/bin/sh\necho $$ >"$(dirname "$0")/sleeping.pid"\nexec sleep 60\n' >"$work/sleeping-korvel"
chmod +x "$work"/*-korvel
(cd "$work" && "$aig" --check --engines korvel --korvel ./failing-korvel token_ring.aag) >"$work/out" 2>"$work/err"
[ $? -eq 1 ] && [ ! -s "$work/out" ] && [ "$(tail -n 1 "$work/err")" = \
  "korvel-aig: korvel on the circuit: korvel ended with exit status 1: BDD error: Out of memory" ]
check "--check with a failing korvel: an error" $?
(cd "$work" && "$aig" --check --engines korvel --korvel-seconds 0.2 --korvel ./busy-korvel token_ring.aag) \
  >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && [ ! -s "$work/out" ] && grep -q "korvel: stopped at its share of 0.[0-2][0-9] s" "$work/err" &&
  [ "$(tail -n 1 "$work/err")" = "korvel-aig: no answer within the limits" ]
check "--check with korvel out of its share: no answer, exit status 2" $?
# The time limit bounds korvel's share too, its children counted.
start=$(date +%s)
(cd "$work" && "$aig" --check --engines korvel --time-limit 0.6 --korvel-seconds 5 --korvel ./busy-korvel \
  token_ring.aag) >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && [ ! -s "$work/out" ] && grep -q "korvel: stopped at its share of 0.[0-6][0-9] s" "$work/err" &&
  [ $(( $(date +%s) - start )) -lt 5 ]
check "--check within its time limit: no answer, exit status 2" $?

# Interrupted while korvel runs: no witness, and korvel ends with it.
(cd "$work" && exec "$aig" --check --engines korvel --korvel ./sleeping-korvel token_ring.aag) \
  >"$work/out" 2>"$work/err" &
checker=$!
for _ in $(seq 50); do [ -s "$work/sleeping.pid" ] && break; sleep 0.1; done
kill -TERM "$checker"
wait "$checker"
status=$?
# Killed, korvel is gone or a zombie waiting for whoever adopted it.
gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }
sleeper=$(cat "$work/sleeping.pid" 2>/dev/null)
for _ in $(seq 20); do gone "$sleeper" && break; sleep 0.1; done
[ "$status" -eq 143 ] && [ ! -s "$work/out" ] && [ -n "$sleeper" ] && gone "$sleeper"
check "--check interrupted: no witness, and korvel ends too" $?

# --certificate: with a "0", a witness circuit the tests' own checker
# accepts, from each engine; its bytes and the line on stderr that gives
# its size, for k-induction's window.
check_case "--check --certificate writes the certificate of k-induction's answer" \
  "$here/expected/token_ring.check.witness" "$here/expected/token_ring.certificate.stderr" \
  token_ring.aag --certificate ring.aag
cmp -s "$work/ring.aag" "$here/expected/token_ring.certificate.aag"
check "the certificate is the expected witness circuit" $?
"$certificate_check" "$work/token_ring.aag" "$work/ring.aag" >"$work/verdict" && grep -qx 'certificate accepted' "$work/verdict"
check "the checker accepts k-induction's certificate" $?
for engines in ic3 korvel search,abstraction,korvel induction; do
  for form in aag aig; do
    rm -f "$work/ring.$form"
    (cd "$work" && "$aig" --check --korvel "$korvel" --engines "$engines" token_ring.aag --certificate "ring.$form") \
      >"$work/out" 2>"$work/err" && cmp -s "$work/out" "$here/expected/token_ring.check.witness" &&
      "$certificate_check" "$work/token_ring.aag" "$work/ring.$form" >/dev/null
    check "--engines $engines: the checker accepts the $form certificate" $?
  done
done
# A "1" is its own certificate: no file is written, an old one stays.
echo keep >"$work/kept.aag"
(cd "$work" && "$aig" --check --korvel "$korvel" counter2_enable.aag --certificate kept.aag) >"$work/out" 2>/dev/null &&
  cmp -s "$work/out" "$here/expected/counter2_enable.check.witness" && [ "$(cat "$work/kept.aag")" = keep ]
check "--certificate after a \"1\": no certificate, an old file unchanged" $?
(cd "$work" && "$aig" --check --engines korvel --korvel-seconds 0.2 --korvel ./busy-korvel token_ring.aag \
  --certificate none.aag) >"$work/out" 2>"$work/err"
[ $? -eq 2 ] && [ ! -e "$work/none.aag" ] && [ -z "$(find "$work" -name '*.tmp-*')" ]
check "--certificate without an answer: no file" $?
while IFS='|' read -r message args; do
  # shellcheck disable=SC2086
  expect_error "--certificate: $message" "korvel-aig: $message" $args
  [ -z "$(find "$work" -name '*.tmp-*')" ] && [ ! -e "$work/c.aag" ]
  check "--certificate: $message: no file left" $?
done <<'CASES'
--certificate FILE certifies --check's answers: give --check too|--certificate c.aag token_ring.aag
c.txt: a certificate's name ends in .aag or .aig, the AIGER form to write|--check --certificate c.txt token_ring.aag
no/such/dir/c.aag: cannot create a temporary file beside it: No such file or directory|--check --certificate no/such/dir/c.aag token_ring.aag
token_ring.aag: is the model itself: the certificate needs a file of its own|--check --certificate token_ring.aag token_ring.aag
c.aag: is the witness's file too (-o): the certificate needs a file of its own|--check --certificate c.aag -o c.aag token_ring.aag
CASES

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
