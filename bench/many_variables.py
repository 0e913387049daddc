#!/usr/bin/env python3
"""Times korvel on problems that declare very many variables, where reading
the :variables list and laying the variables out is most of the work.

    bench/many_variables.py [--korvel K] [--converter C] [--runs 3] [--keep DIR]

Three problems, made here (nothing large is kept in the repository):
  - all the variables the BDD package can hold, 2,097,151, and the formula x1
    (korvel prints their names, a count of 2^2097150 and a line of 2,097,151
    digits);
  - a CNF of 1,000,000 variables and three clauses that contradict each
    other, (x1 or x1000000), (not x1), (not x1000000): reading and declaring
    the variables is the work (korvel prints their names and 0 models);
  - a CNF of 1,000,000 variables, a chain of implications x_k -> x_k+1 in
    999,999 clauses (1,000,001 models), where building the BDD of 2,000,000
    nodes is most of the work.
The CNFs are converted with korvel-cnf. Each is run --runs times; the median
CPU seconds (user + system) are printed, for korvel and the converter.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PACKAGE_VARIABLES = 2097151
CNF_VARIABLES = 1000000


def write_declarations(path, variables):
    with open(path, "w") as out:
        out.write("(benchmark many\n  :logic SAT\n  :variables (")
        for start in range(1, variables + 1, 100000):
            out.write(" ".join("x%d" % k for k in range(start, min(start + 100000, variables + 1))))
            out.write(" " if start + 100000 <= variables else "")
        out.write(")\n  :formula x1\n)\n")


def write_contradiction(path, variables):
    with open(path, "w") as out:
        out.write("c the first and the last variable, each both true and false\n")
        out.write("p cnf %d 3\n1 %d 0\n-1 0\n-%d 0\n" % (variables, variables, variables))


def write_chain(path, variables):
    with open(path, "w") as out:
        out.write("c x_k implies x_k+1\np cnf %d %d\n" % (variables, variables - 1))
        for start in range(1, variables, 100000):
            out.write("".join("-%d %d 0\n" % (k, k + 1) for k in range(start, min(start + 100000, variables))))


def cpu_seconds(command, stdout=subprocess.DEVNULL):
    """Runs command; its CPU seconds, and its exit status must be 0."""
    process = subprocess.Popen(command, stdout=stdout)
    _, status, usage = os.wait4(process.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s ended with status %d" % (" ".join(command), os.waitstatus_to_exitcode(status)))
    return usage.ru_utime + usage.ru_stime


def median_seconds(command, runs):
    return statistics.median(cpu_seconds(command) for _ in range(runs))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korvel", default=os.path.join(ROOT, "build", "src", "korvel"))
    parser.add_argument("--converter", default=os.path.join(ROOT, "build", "src", "cnf", "korvel-cnf"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--keep", help="folder for the generated files (a temporary one otherwise)")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        work = args.keep or scratch
        os.makedirs(work, exist_ok=True)
        declared = os.path.join(work, "declared%d.txt" % PACKAGE_VARIABLES)
        write_declarations(declared, PACKAGE_VARIABLES)
        seconds = median_seconds([args.korvel, declared], args.runs)
        print("%d variables, formula x1: korvel %.2f s" % (PACKAGE_VARIABLES, seconds), flush=True)

        for label, write in (("three contradicting clauses", write_contradiction),
                             ("a chain of implications", write_chain)):
            cnf = os.path.join(work, "cnf.cnf")
            problem = os.path.join(work, "cnf.txt")
            write(cnf, CNF_VARIABLES)
            converter = median_seconds([args.converter, cnf, "-o", problem], args.runs)
            seconds = median_seconds([args.korvel, problem], args.runs)
            print("CNF of %d variables, %s: korvel-cnf %.2f s, korvel %.2f s"
                  % (CNF_VARIABLES, label, converter, seconds), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
