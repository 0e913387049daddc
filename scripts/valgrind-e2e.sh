#!/usr/bin/env bash
# Runs a subset of the golden end-to-end cases with korvel under valgrind's
# memcheck. A case fails when its output differs as usual, or when memcheck
# reports an error (invalid access, use of uninitialised memory, a definite
# leak): memcheck then ends korvel with status 99 and its log is shown.
#   scripts/valgrind-e2e.sh [BUILD_DIR]     default: build/, as scripts/build.sh makes it
#
# The run's thread asks for a stack of 4 GiB, and memcheck takes time in
# proportion to a thread's stack when it makes the thread (about 17 s for
# 4 GiB). Under an address-space limit korvel gives its stack a quarter of
# the limit: 1.5 GB leaves it 375 MB, deep enough for every case here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
[ -x "$build/src/korvel" ] || "$root/scripts/build.sh"
korvel=$build/src/korvel
command -v valgrind >/dev/null || { echo "valgrind-e2e.sh: valgrind is needed" >&2; exit 2; }

# Every table's main paths: help and option errors, SAT and REACH reports,
# syntax errors, the package's errors (exit from inside the package), deep
# nesting on the large stack, and a node table small enough to collect
# garbage inside deep operations.
cases=(
  cli_no_arguments cli_value_with_placeholder cli_node_table_too_large cli_lower_case_logic_with_debug
  sat_small sat_unsat sat_duplicate_names sat_1030_variables sat_undeclared sat_if_then_else
  sat_deep_100000
  reach_counter reach_short_path_stop reach_unreachable
  reader_tab_before_error reader_missing_closing_parenthesis
  limits_small_node_table limits_unknown_option_with_placeholder
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/korvel" <<EOF
#!/usr/bin/env bash
ulimit -v 1500000
exec valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \\
  --show-leak-kinds=definite --log-file="$work/memcheck.log" "$korvel" "\$@"
EOF
chmod +x "$work/korvel"

failed=0
for name in "${cases[@]}"; do
  table=$(grep -l "^$name|" "$root"/tests/e2e/*.cases | head -n 1)
  [ -n "$table" ] || { echo "no case $name"; failed=1; continue; }
  rm -f "$work/memcheck.log"
  if bash "$root/tests/e2e/run_case.sh" "$work/korvel" "$table" "$name" >"$work/result" 2>&1; then
    echo "ok      $name"
  else
    echo "FAILED  $name"
    cat "$work/result"
    [ -s "$work/memcheck.log" ] && cat "$work/memcheck.log"
    failed=1
  fi
done
exit $failed
