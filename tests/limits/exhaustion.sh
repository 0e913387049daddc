#!/usr/bin/env bash
# Runs korvel on one problem under a series of address-space limits
# (ulimit -v, in KB) and checks that every run either gives the same report
# as without a limit or ends cleanly: exit status 1, no verdict on stdout,
# and either one "BDD error: " line on stderr or an "error: " or
# "parse error: " message ending stdout. A crash, a signal, a hang or a
# partial report that claims a verdict fails.
#
#   exhaustion.sh [options] KORVEL "LIMIT..." PROBLEM [korvel options...]
#
# PROBLEM is a file, or with --generate the arguments of gen_problem.py.
# Options:
#   --generate           PROBLEM is "KIND N [PER]" for gen_problem.py
#   --expect "TAG..."    each outcome must occur under some limit: solved,
#                        Out_of_memory (the package's error), std::bad_alloc,
#                        formula_nested_too_deeply
#   --no-reference       do not solve without a limit first (too slow); a
#                        run that succeeds must then end with a verdict
#   --stack-unlimited    also lift the limit on the main thread's stack
#                        (ulimit -s unlimited), where the system allows it
set -u
here=$(cd "$(dirname "$0")" && pwd)
generate= expect= reference=1 stack=
while [ $# -gt 0 ]; do
  case $1 in
    --generate) generate=1; shift ;;
    --expect) expect=$2; shift 2 ;;
    --no-reference) reference=; shift ;;
    --stack-unlimited) stack=unlimited; shift ;;
    *) break ;;
  esac
done
korvel=$1 limits=$2 problem=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$generate" ]; then
  # shellcheck disable=SC2086
  python3 "$here/gen_problem.py" $problem >"$work/problem.txt" || exit 2
  file=$work/problem.txt
else
  file=$problem
fi

# Times and the package's garbage-collection lines vary between runs.
mask() { sed -E -e 's/^[-+.0-9eE]+( seconds elapsed)/<seconds>\1/' -e '/^Garbage collection #/d' "$1"; }
verdict='^(SATISFIABLE|UNSATISFIABLE|REACH SUCCEEDED|REACH FAILED)$'

if [ -n "$reference" ]; then
  "$korvel" "$@" "$file" >"$work/reference" 2>"$work/reference.err"
  status=$?
  if [ $status -ne 0 ] || [ -s "$work/reference.err" ]; then
    echo "$problem: the run without a limit failed (status $status)"; cat "$work/reference.err"; exit 1
  fi
  mask "$work/reference" >"$work/reference.masked"
fi

failed=0
outcomes=
for limit in $limits; do
  (
    ulimit -v "$limit"
    [ -n "$stack" ] && { ulimit -s "$stack" 2>/dev/null || true; }
    exec timeout 300 "$korvel" "$@" "$file"
  ) >"$work/out" 2>"$work/err"
  status=$?
  problem_seen=
  if [ $status -eq 0 ]; then
    if [ -n "$reference" ]; then
      mask "$work/out" | cmp -s - "$work/reference.masked" || problem_seen="a report that differs from the one without a limit"
    else
      tail -n 1 "$work/out" | grep -qE "$verdict" || problem_seen="status 0 without a verdict"
    fi
    [ -s "$work/err" ] && problem_seen="status 0 with stderr"
    outcomes+=" solved"
  elif [ $status -ne 1 ]; then
    problem_seen="exit status $status"
  elif grep -qE "$verdict" "$work/out"; then
    problem_seen="a verdict on stdout despite status 1"
  elif [ -s "$work/err" ]; then
    if [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^BDD error: ' "$work/err"; then
      outcomes+=" $(sed 's/^BDD error: //; s/ /_/g' "$work/err")"
    else
      problem_seen="stderr is not one \"BDD error: \" line"
    fi
  else
    # The message may finish a report line that memory ran out in.
    last=$(tail -n 1 "$work/out")
    case $last in
      *"^- here") # the three-line report of a syntax error
        report=$(grep '^parse error: parse error at file ' "$work/out")
        if [ -n "$report" ]; then
          outcomes+=" $(sed -E 's/.* column [0-9]+:? ?//; s/ /_/g' <<<"$report")"
        else
          problem_seen="a caret without its parse error"
        fi ;;
      *"error: "*) message=${last##*error: }; outcomes+=" ${message// /_}" ;;
      *) problem_seen="status 1 without a message (last line: $last)" ;;
    esac
  fi
  if [ -n "$problem_seen" ]; then
    echo "$problem under ulimit -v $limit: $problem_seen"
    echo "--- stdout (tail)"; tail -n 5 "$work/out"; echo; echo "--- stderr"; head -n 20 "$work/err"
    failed=1
    outcomes+=" failed"
  fi
done

read -r -a seen <<<"$outcomes"
read -r -a limit_list <<<"$limits"
report="$problem:"
for i in "${!limit_list[@]}"; do report+=" ${limit_list[$i]}:${seen[$i]:-?}"; done
echo "$report"
for tag in $expect; do
  case " $outcomes " in
    *" $tag "*) ;;
    *) echo "$problem: no limit gave the outcome $tag"; failed=1 ;;
  esac
done
exit $failed
