#!/usr/bin/env bash
# Builds the BuDDy baseline programs, and the runner's stopwatch (measure.cpp),
# into OUTDIR (default: build/bench-baselines).
#
#   bench/build_baselines.sh [OUTDIR]
#
# milner, queen and solitare are the example programs that BuDDy's Debian
# package ships (libbdd-dev); they are compiled from the installed copy and
# never copied into this repository. solitare hard-codes its node table and
# cache and grows the cache with the node table (bdd_setcacheratio), which
# korvel cannot do, and it ends by running ps; the copy compiled here takes
# node number and cache size from the command line instead and leaves the ps
# call out. hanoi, counter, philosophers, lightsout and pigeonhole have no
# shipped counterpart and are written here, in bench/baselines/, as is
# milner_work: Milner's scheduler with the rows and the path search that
# korvel's run has and the shipped example lacks.
#
# With BASELINE_LINK=static the programs link BuDDy and the C++ runtime
# statically, as korvel's own build does; the default is the shared libbdd a
# hand-written program gets from "-lbdd".
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/../build/bench-baselines}
examples=${BUDDY_EXAMPLES:-/usr/share/doc/libbdd-dev/examples}
cxx=${CXX:-g++}
flags=(-O2 -std=c++17 -w)
libs=(-lbdd -lm)
case ${BASELINE_LINK:-shared} in
  shared) ;;
  static) libs=(-static-libstdc++ -static-libgcc -l:libbdd.a -lm) ;;
  *) echo "build_baselines.sh: BASELINE_LINK is shared or static" >&2; exit 2 ;;
esac

mkdir -p "$out"
out=$(cd "$out" && pwd)

for example in milner queen solitare; do
  if [ ! -f "$examples/$example/$example.cxx" ]; then
    echo "build_baselines.sh: $examples/$example/$example.cxx not found (install libbdd-dev)" >&2
    exit 1
  fi
done

"$cxx" "${flags[@]}" -o "$out/milner" "$examples/milner/milner.cxx" "${libs[@]}"
"$cxx" "${flags[@]}" -o "$out/queen" "$examples/queen/queen.cxx" "${libs[@]}"

# solitare: node number and cache size from argv[1] and argv[2].
patched="$out/solitare.cxx"
sed -e 's/^int main(void)/int main(int argc, char** argv)/' \
    -e 's/^void setup(void)/void setup(int nodes, int cache)/' \
    -e 's/bdd_init(100000,1000);/bdd_init(nodes, cache);/' \
    -e '/bdd_setcacheratio(64);/d' \
    -e '/bdd_setmaxincrease(500000);/d' \
    -e 's/^   setup();/   setup(argc > 1 ? atoi(argv[1]) : 100000, argc > 2 ? atoi(argv[2]) : 1000);/' \
    -e '/system("ps aux/d' \
    "$examples/solitare/solitare.cxx" > "$patched"
for change in 'int main(int argc' 'bdd_init(nodes, cache)' 'setup(argc > 1'; do
  grep -q "$change" "$patched" || { echo "build_baselines.sh: patching solitare.cxx failed ($change)" >&2; exit 1; }
done
if grep -q -e 'setcacheratio' -e 'system(' "$patched"; then
  echo "build_baselines.sh: patching solitare.cxx failed" >&2
  exit 1
fi
"$cxx" "${flags[@]}" -o "$out/solitare" "$patched" "${libs[@]}"

# They start the package with korvel's own numbers (src/package/tuning.h).
for program in hanoi counter philosophers lightsout pigeonhole milner_work; do
  "$cxx" -O2 -std=c++17 -Wall -Wextra -I "$here/../src" -o "$out/$program" "$here/baselines/$program.cpp" "${libs[@]}"
done
# the runner's stopwatch
"$cxx" -O2 -std=c++17 -Wall -Wextra -o "$out/measure" "$here/measure.cpp"
echo "baselines built in $out"
