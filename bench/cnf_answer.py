#!/usr/bin/env python3
"""Checks korvel-cnf --answer on a folder of DIMACS CNF files: every file
korvel counts within the CPU-time limit is answered from korvel's report,
and the answer must hold up against the file itself.

    bench/cnf_answer.py CNF_FOLDER [BUILD] [--seconds 10] [--only REGEX]
                        [--out ROWS.tsv]

CNF_FOLDER holds the *.cnf files (or is a folder holding cnf/ and,
optionally, manifest.tsv for the families, as bench/cnf_sweep.py reads
it); BUILD is a korvel build folder (default build/). Each file is
converted and counted as bench/cnf_sweep.py does it (niced, korvel held to
--seconds of CPU time); for each one counted, korvel-cnf --answer reads
the report and the checks are: the s line is korvel's verdict; the v lines
(at most 78 characters) give every variable of the header once, end in 0
and satisfy every clause; the exact count line is korvel's number of
validations; the log10 estimate is the count's logarithm. Prints one row
per file and a summary; exits non-zero on any disagreement.
"""

import argparse
import collections
import math
import os
import re
import subprocess
import sys
import tempfile
import types

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cnf_sweep  # noqa: E402  (its conversion and CPU-limited korvel run)


def read_cnf(path):
    """(variables, clauses) of a DIMACS file, read as korvel-cnf reads it:
    comment lines anywhere, SATLIB's "%" line ending the clauses."""
    variables, clauses, clause = 0, [], []
    with open(path, errors="replace") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("c"):
                continue
            if words[0] == "%":
                break
            if words[0] == "p":
                variables = int(words[2])
                continue
            for word in words:
                literal = int(word)
                if literal == 0:
                    clauses.append(clause)
                    clause = []
                else:
                    clause.append(literal)
    return variables, clauses


def answer_problems(answer, variables, clauses, verdict, count):
    """Where korvel-cnf's answer disagrees with the file and korvel's report."""
    lines = answer.rstrip("\n").split("\n")
    problems = []
    if lines[0] != "s " + verdict:
        problems.append("s line %r, korvel says %s" % (lines[0], verdict))
    v_lines = [line for line in lines if line.startswith("v")]
    if any(len(line) > 78 for line in v_lines):
        problems.append("v lines wider than 78 characters")
    literals = [int(word) for line in v_lines for word in line[1:].split()]
    if verdict == "SATISFIABLE":
        if not literals or literals[-1] != 0 or 0 in literals[:-1]:
            problems.append("the v lines do not end in a single 0")
        value = {abs(l): l > 0 for l in literals[:-1]}
        if len(literals) - 1 != variables or sorted(value) != list(range(1, variables + 1)):
            problems.append("the v lines do not give each of the %d variables once" % variables)
        else:
            falsified = sum(1 for clause in clauses if not any(value[abs(l)] == (l > 0) for l in clause))
            if falsified:
                problems.append("the v lines falsify %d clauses" % falsified)
    elif v_lines:
        problems.append("v lines for an unsatisfiable CNF")
    exact = [line for line in lines if line.startswith("c s exact arb int ")]
    if exact != ["c s exact arb int " + count]:
        problems.append("exact count %r, korvel counts %s" % (exact, count))
    estimate = [line.split()[-1] for line in lines if line.startswith("c s log10-estimate ")]
    expected = "-inf" if count == "0" else None
    if len(estimate) != 1 or (expected and estimate[0] != expected) or \
            (not expected and abs(float(estimate[0]) - math.log10(int(count))) > 1e-9 * max(1, len(count))):
        problems.append("log10 estimate %r of %s" % (estimate, count))
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("build", nargs="?", default=os.path.join(cnf_sweep.ROOT, "build"))
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--only")
    parser.add_argument("--out")
    args = parser.parse_args()

    folder = os.path.join(args.folder, "cnf") if os.path.isdir(os.path.join(args.folder, "cnf")) else args.folder
    families = cnf_sweep.manifest(os.path.dirname(os.path.abspath(folder)))
    converter = os.path.join(args.build, "src", "cnf", "korvel-cnf")
    sweep = types.SimpleNamespace(korvel=os.path.join(args.build, "src", "korvel"), converter=converter,
                                  converter_option=[], seconds=args.seconds)
    names = sorted(n for n in os.listdir(folder) if n.endswith(".cnf"))
    if args.only:
        names = [n for n in names if re.search(args.only, n)]

    tally = collections.Counter()
    disagreements = []
    out = open(args.out, "w") if args.out else None
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            path = os.path.join(folder, name)
            row = cnf_sweep.sweep_one(sweep, path, work)
            tally["files"] += 1
            problems = []
            if row["status"] == "counted":
                tally["counted"] += 1
                tally[row["verdict"]] += 1
                answered = subprocess.run([converter, "--answer", os.path.join(work, "report.txt"), path],
                                          capture_output=True, text=True)
                if answered.returncode != 0:
                    problems = ["korvel-cnf --answer failed: %s" % answered.stderr.strip()]
                else:
                    variables, clauses = read_cnf(path)
                    problems = answer_problems(answered.stdout, variables, clauses, row["verdict"], row["count"])
                tally["agreed" if not problems else "disagreed"] += 1
            line = "%s\t%s\t%s\t%s\t%s\t%s" % (name, families.get(name, ("",))[0], row["status"], row["verdict"],
                                               row["korvel_seconds"], "; ".join(problems) or "-")
            print(line, flush=True)
            if out:
                out.write(line + "\n")
            if problems:
                disagreements.append("%s: %s" % (name, "; ".join(problems)))
    print()
    print("%d files, %d counted within %d s (%d satisfiable, %d unsatisfiable); answers checked: %d agree, "
          "%d disagree" % (tally["files"], tally["counted"], args.seconds, tally["SATISFIABLE"],
                           tally["UNSATISFIABLE"], tally["agreed"], tally["disagreed"]))
    for line in disagreements:
        print("DISAGREES " + line)
    return 1 if disagreements else 0


if __name__ == "__main__":
    sys.exit(main())
