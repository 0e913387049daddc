#!/usr/bin/env python3
"""How korvel's time grows with the width of a problem: for each shape,
problems whose BDDs stay small (linear in the number of variables) are
solved at doubling numbers of variables, and the CPU time is printed with
its growth factor per doubling. Work proportional to the problem doubles
the time; a factor near 4 or more marks a step that is quadratic in the
number of variables, which the bench families, with their few hundred
variables at most, do not show.

    bench/scaling.py [--korvel PATH] [--start N] [--doublings K] [--shapes a,b]
                     [--cpu N|any] [--out DIR]

Shapes:
  reach-wide    REACH over N state variables that may each switch on: the
                fixpoint, its cubes and renamings, and the path.
  state-sets    REACH whose initial and final state sets have some 4,000
                nodes, next to N further variables: validation of the sets.
  sat-chain     SAT, the N - 1 implications of a chain in shuffled order:
                reading, operand order and the report.
  cnf-chain     the same chain as DIMACS CNF through korvel-cnf, then korvel.
"""

import argparse
import os
import random
import resource
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def reach_wide(n):
    names = ["v%dx" % i for i in range(n)]
    initial = "(and %s)" % " ".join("(not %s)" % v for v in names)
    step = "(and %s)" % " ".join("(or (not %s) %s1)" % (v, v) for v in names)
    final = "(and %s %s)" % (names[-1], names[n // 2])
    return ("(benchmark wide :logic REACH :variables (%s)\n :initial_state %s\n"
            " :transition_relation %s\n :final_state %s)\n" % (" ".join(names), initial, step, final))


def state_sets(n):
    # 12 pairs declared apart give sets of about 2^12 nodes.
    pairs = 12
    left = ["a%dx" % i for i in range(pairs)]
    right = ["b%dx" % i for i in range(pairs)]
    others = ["c%dx" % i for i in range(n)]
    matched = "(and %s)" % " ".join("(iff %s %s)" % p for p in zip(left, right))
    return ("(benchmark sets :logic REACH :variables (%s)\n :initial_state %s\n"
            " :transition_relation true\n :final_state %s)\n"
            % (" ".join(left + right + others), matched, matched))


def chain_clauses(n):
    clauses = [(i, -(i + 1)) for i in range(1, n)]
    random.Random(n).shuffle(clauses)
    return clauses


def sat_chain(n):
    def literal(l):
        return "v%d" % l if l > 0 else "(not v%d)" % -l
    body = " ".join("(or %s %s)" % (literal(a), literal(b)) for a, b in chain_clauses(n))
    return "(benchmark chain :logic SAT :variables (%s)\n :formula (and %s))\n" % (
        " ".join("v%d" % i for i in range(1, n + 1)), body)


def cnf_chain(n):
    clauses = chain_clauses(n)
    return "p cnf %d %d\n%s" % (n, len(clauses), "".join("%d %d 0\n" % c for c in clauses))


SHAPES = {
    "reach-wide": (reach_wide, "txt"),
    "state-sets": (state_sets, "txt"),
    "sat-chain": (sat_chain, "txt"),
    "cnf-chain": (cnf_chain, "cnf"),
}


def cpu_of(command, stdout):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--korvel", default=os.path.join(ROOT, "build", "src", "korvel"))
    parser.add_argument("--korvel-cnf", default=None, help="default: cnf/korvel-cnf beside --korvel")
    parser.add_argument("--start", type=int, default=2000, help="variables at the first size (default 2000)")
    parser.add_argument("--doublings", type=int, default=4, help="sizes after the first (default 4)")
    parser.add_argument("--shapes", default=",".join(SHAPES))
    parser.add_argument("--cpu", default="first", help="processor to run on: a number, 'first' or 'any'")
    parser.add_argument("--out", default=None, help="where the problems go (default: a temporary folder)")
    args = parser.parse_args()
    korvel_cnf = args.korvel_cnf or os.path.join(os.path.dirname(args.korvel), "cnf", "korvel-cnf")
    if args.cpu != "any":
        allowed = sorted(os.sched_getaffinity(0))
        os.sched_setaffinity(0, {allowed[0] if args.cpu == "first" else int(args.cpu)})
    work = args.out or tempfile.mkdtemp(prefix="korvel-scaling-")
    os.makedirs(work, exist_ok=True)

    print("%-11s %9s %9s %7s" % ("shape", "variables", "cpu (s)", "factor"))
    for shape in args.shapes.split(","):
        make, suffix = SHAPES[shape]
        last = None
        for k in range(args.doublings + 1):
            n = args.start << k
            path = os.path.join(work, "%s%d.%s" % (shape, n, suffix))
            with open(path, "w") as f:
                f.write(make(n))
            with open(os.devnull, "w") as sink:
                if suffix == "cnf":
                    problem = path[:-3] + "txt"
                    seconds = cpu_of([korvel_cnf, path, "-o", problem], sink)
                    seconds += cpu_of([args.korvel, problem], sink)
                else:
                    seconds = cpu_of([args.korvel, path], sink)
            factor = "" if last is None or last < 0.01 else "%.1f" % (seconds / last)
            print("%-11s %9d %9.2f %7s" % (shape, n, seconds, factor))
            sys.stdout.flush()
            last = seconds
    return 0


if __name__ == "__main__":
    sys.exit(main())
