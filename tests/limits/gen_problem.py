#!/usr/bin/env python3
"""Writes large SAT problem files with a known answer to standard output.

    gen_problem.py conjunction VARIABLES [CLAUSES_PER_VARIABLE]
    gen_problem.py conjunction_downwards VARIABLES [CLAUSES_PER_VARIABLE]
    gen_problem.py nested VARIABLES [CLAUSES_PER_VARIABLE]
    gen_problem.py blowup PAIRS
    gen_problem.py xor_chain DEPTH

Both say x0 -> x1 -> ... -> x(n-1) for n VARIABLES: one clause
(or (not xi) x(i+1)) per link, plus CLAUSES_PER_VARIABLE - 1 clauses
(or (not xi) xj) for the next few j, which the chain implies. The models
are the n + 1 ways of switching from 0 to 1 once, so korvel must report
n + 1 validations and the assignment 0...01.

conjunction: one flat (and ...) of all clauses, from the last variable
upwards, so that each step of the left fold adds a clause on top of the
BDD built so far.
conjunction_downwards: the same clauses from the first variable
downwards, an order in which a left fold would rebuild the whole BDD for
every clause; korvel must combine them in an order of its own.
nested: one level per variable, (and (and clauses of xi) (and ...)), a
right-nested chain VARIABLES deep.

blowup: (and (iff a0 b0) (iff a1 b1) ...) with all a before all b in the
variable order, whose BDD has about 2^(PAIRS + 1) nodes: a small file
that makes the node table grow until memory runs out. 2^PAIRS models.

xor_chain: (xor a (xor a ... (xor a b))) nested DEPTH deep over two
variables, eight bytes a level: deep nesting in a small file. b alone when
DEPTH is even, a xor b when it is odd.
"""
import sys


def clauses_of(i, n, per_variable):
    last = min(n - 1, i + per_variable)
    return ["(or (not x%d) x%d)" % (i, j) for j in range(i + 1, last + 1)]


def blowup(pairs, out):
    out.write("(benchmark blowup\n:logic SAT\n:variables (%s\n%s)\n" % (
        " ".join("a%d" % i for i in range(pairs)), " ".join("b%d" % i for i in range(pairs))))
    out.write(":formula (and %s)\n)\n" % " ".join("(iff a%d b%d)" % (i, i) for i in range(pairs)))


def xor_chain(depth, out):
    out.write("(benchmark xor_chain\n:logic SAT\n:variables (a b)\n:formula\n")
    out.write("(xor a\n" * depth)
    out.write("b" + ")" * depth + "\n)\n")


def main():
    kind, n = sys.argv[1], int(sys.argv[2])
    if kind == "blowup":
        return blowup(n, sys.stdout)
    if kind == "xor_chain":
        return xor_chain(n, sys.stdout)
    per_variable = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    out = sys.stdout
    out.write("; generated: %s of %d variables\n" % (kind, n))
    out.write("(benchmark %s\n:logic SAT\n:variables (" % kind)
    for start in range(0, n, 1000):
        out.write(" ".join("x%d" % i for i in range(start, min(n, start + 1000))))
        out.write("\n")
    out.write(")\n:formula\n")
    if kind in ("conjunction", "conjunction_downwards"):
        out.write("(and true\n")
        order = range(n - 2, -1, -1) if kind == "conjunction" else range(n - 1)
        for i in order:
            out.write(" ".join(clauses_of(i, n, per_variable)))
            out.write("\n")
        out.write(")\n")
    elif kind == "nested":
        for i in range(n - 1):
            out.write("(and (and %s)\n" % " ".join(clauses_of(i, n, per_variable)))
        out.write("true" + ")" * (n - 1) + "\n")
    else:
        sys.exit("unknown kind " + kind)
    out.write(")\n")


main()
