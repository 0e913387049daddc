#!/usr/bin/env bash
# Solves one shipped REACH example and checks the report against the
# family's closed-form answers (the file name gives family and size):
#   counterN  2^N - 1 iterations, 2^N states, a path of 2^N - 1 transitions
#   hanoiN    2^N - 1 iterations, 3^N states, a path of 2^N - 1 moves
#   milnerN   N * 2^(N+1) states, a path of 2N - 1 transitions
# With stop at solution the path must be the same.
#
#   check_example.sh KORVEL EXAMPLE_FILE
set -u
korvel=$1 file=$2
base=$(basename "$file" .txt)
family=${base%%[0-9]*} n=${base#"$family"}

case $family in
  counter) iterations=$(( (1 << n) - 1 )) states=$(( 1 << n )) transitions=$(( (1 << n) - 1 )) ;;
  hanoi) iterations=$(( (1 << n) - 1 )) states=$(( 3 ** n )) transitions=$(( (1 << n) - 1 )) ;;
  milner) iterations= states=$(( n << (n + 1) )) transitions=$(( 2 * n - 1 )) ;;
  *) echo "no closed form for $base"; exit 2 ;;
esac

# Last iteration row, number of path rows, verdict.
summary() {
  awk '
    /reach algorithm/ { table = "iterations"; next }
    /validation/ { table = "path"; next }
    /^ *[0-9]+ +[0-9]+ +[0-9]+$/ && table == "iterations" { last = $1; states = $3 }
    /^ *[0-9]+ +[01]+$/ && table == "path" { rows++ }
    /^REACH / { verdict = $2 }
    END { print last + 0, states + 0, rows + 0, verdict }'
}

failed=0
for stop in 0 1; do
  output=$("$korvel" -s "$stop" "$file") || { echo "exit status $? with -s $stop"; failed=1; continue; }
  read -r last reached rows verdict <<<"$(summary <<<"$output")"
  if [ "$verdict" != SUCCEEDED ] || [ "$rows" != $((transitions + 1)) ]; then
    echo "-s $stop: path of $rows states, verdict $verdict; expected $((transitions + 1)) states"
    failed=1
  fi
  if [ "$stop" = 0 ]; then
    if [ "$reached" != "$states" ]; then
      echo "$reached reachable states, expected $states"; failed=1
    fi
    if [ -n "$iterations" ] && [ "$last" != "$iterations" ]; then
      echo "$last iterations, expected $iterations"; failed=1
    fi
  fi
done
exit $failed
