# The README's tour with programs from BIN: a SAT file, a REACH file and a
# CNF converted, counted and answered, and a circuit checked by korvel-aig
# with the korvel beside it (no PATH to find another), must give their
# known answers. Sourced by the install checks; sets failed=1 on a wrong
# answer.
#   tour BIN SOURCE_DIR WORK_DIR
tour() {
  local bin=$1 source=$2 work=$3 report
  report=$("$bin/korvel" "$source/examples/queens6.txt") ||
    { echo "FAILED: $bin/korvel queens6"; failed=1; }
  grep -q '^number of validations : 4$' <<<"$report" || { echo "FAILED: queens6 has 4 solutions"; failed=1; }
  report=$("$bin/korvel" -s 1 "$source/examples/hanoi3.txt") ||
    { echo "FAILED: $bin/korvel hanoi3"; failed=1; }
  grep -q '^REACH SUCCEEDED$' <<<"$report" || { echo "FAILED: hanoi3 is solved"; failed=1; }
  "$bin/korvel-cnf" "$source/tests/cnf/fixtures/small.cnf" -o "$work/small.txt" ||
    { echo "FAILED: $bin/korvel-cnf"; failed=1; }
  report=$("$bin/korvel" "$work/small.txt")
  grep -q '^number of validations : 3$' <<<"$report" || { echo "FAILED: small.cnf has 3 models"; failed=1; }
  "$bin/korvel-cnf" --answer - "$source/tests/cnf/fixtures/small.cnf" <<<"$report" | grep -qx 'c s exact arb int 3' ||
    { echo "FAILED: the answer to small.cnf counts 3 models"; failed=1; }
  [ "$(PATH=/nonexistent "$bin/korvel-aig" --check "$source/examples/counter2_enable.aag" 2>/dev/null | head -n 1)" = 1 ] ||
    { echo "FAILED: korvel-aig --check answers counter2_enable.aag with the korvel beside it"; failed=1; }
}
