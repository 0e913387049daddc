#!/usr/bin/env python3
"""A million clauses convert in time proportional to the file.

Converts random 3-CNFs of 100,000 and of 1,000,000 clauses, checks that every
clause arrives on a line of its own, and that ten times the clauses take at
most about ten times the processor time (a bound of 25 leaves room for noise;
work that grows with the square of the input would be a hundredfold).

usage: large_input.py KORVEL_CNF
"""
import os
import random
import resource
import subprocess
import sys
import tempfile


def write_cnf(path, variables, clauses, seed):
    rng = random.Random(seed)
    with open(path, "w") as out:
        out.write("c random 3-CNF\np cnf %d %d\n" % (variables, clauses))
        lines = []
        for _ in range(clauses):
            picked = rng.sample(range(1, variables + 1), 3)
            lines.append("%d %d %d 0\n" % tuple(v if rng.random() < 0.5 else -v for v in picked))
            if len(lines) == 10000:
                out.write("".join(lines))
                lines = []
        out.write("".join(lines))


def children_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def convert(converter, cnf, problem, clauses):
    before = children_seconds()
    subprocess.run([converter, cnf, "-o", problem], check=True)
    seconds = children_seconds() - before
    with open(problem) as text:
        clause_lines = sum(1 for line in text if line.startswith("    (or "))
    if clause_lines != clauses:
        sys.exit("%s: %d clause lines, expected %d" % (cnf, clause_lines, clauses))
    return seconds


def main():
    converter = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        times = {}
        for clauses in (100_000, 1_000_000):
            cnf = os.path.join(work, "random%d.cnf" % clauses)
            write_cnf(cnf, 100_000, clauses, seed=clauses)
            times[clauses] = convert(converter, cnf, os.path.join(work, "out.txt"), clauses)
            print("%7d clauses: %.3f s" % (clauses, times[clauses]))
        bound = 25 * max(times[100_000], 0.02)
        if times[1_000_000] > bound:
            sys.exit("a million clauses took %.3f s, more than %.3f s" % (times[1_000_000], bound))


if __name__ == "__main__":
    main()
