#!/usr/bin/env python3
"""Checks the answers of a CNF sweep (bench/cnf_sweep.py) against picosat
and the published answers.

    bench/cnf_check.py REALWORLD SWEEP.tsv [--picosat P] [--seconds 10]
                       [--enumerate 1000]

For every file the sweep counted: korvel's verdict against picosat's
(picosat refuses SATLIB's "%" end line, so the clauses are handed to it
without it and what follows) and against the published answer where the
manifest gives one (SAT or UNSAT); a published number of models (AIM's
"yes1" files: exactly one) against korvel's count; and, where korvel
counted at most --enumerate models, the count against picosat --all's.
Each picosat run is held to --seconds of CPU time and niced. Prints one line
per disagreement and a summary; exits non-zero when any answer differs.
"""

import argparse
import csv
import os
import re
import resource
import subprocess
import sys
import tempfile


def without_end_line(source, target):
    with open(source, errors="replace") as f, open(target, "w") as out:
        for line in f:
            if line.strip() == "%":
                break
            out.write(line)


def picosat(args, cnf, *options):
    """(exit status, stdout) of picosat, or (None, "") when it ran out of time."""
    def limit():
        os.nice(10)
        resource.setrlimit(resource.RLIMIT_CPU, (args.seconds, args.seconds + 1))
    done = subprocess.run([args.picosat, *options, cnf], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          preexec_fn=limit, text=True)
    return (done.returncode if done.returncode >= 0 else None), done.stdout


def published_verdict(text):
    match = re.match(r"\s*(SAT|UNSAT)\b", text)
    return {"SAT": "SATISFIABLE", "UNSAT": "UNSATISFIABLE"}[match.group(1)] if match else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("realworld")
    parser.add_argument("sweep")
    parser.add_argument("--picosat", default="picosat")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--enumerate", type=int, default=1000)
    args = parser.parse_args()

    with open(args.sweep, newline="") as f:
        rows = [row for row in csv.DictReader(f, delimiter="\t") if row["status"] == "counted"]
    problems = []
    checked = {"picosat verdict": 0, "published verdict": 0, "published count": 0, "enumerated count": 0}
    with tempfile.TemporaryDirectory() as work:
        cnf = os.path.join(work, "clauses.cnf")
        for row in rows:
            name, verdict, count = row["file"], row["verdict"], int(row["count"])
            without_end_line(os.path.join(args.realworld, "cnf", name), cnf)
            status, _ = picosat(args, cnf, "-n")
            if status in (10, 20):
                checked["picosat verdict"] += 1
                theirs = "SATISFIABLE" if status == 10 else "UNSATISFIABLE"
                if theirs != verdict:
                    problems.append("%s: korvel %s, picosat %s" % (name, verdict, theirs))
            published = published_verdict(row["published"])
            if published:
                checked["published verdict"] += 1
                if published != verdict:
                    problems.append("%s: korvel %s, published %s" % (name, verdict, published))
            if "yes1" in name:
                checked["published count"] += 1
                if count != 1:
                    problems.append("%s: korvel counts %d models, published 1" % (name, count))
            if 0 < count <= args.enumerate:
                status, out = picosat(args, cnf, "--all", "-n")
                solutions = re.search(r"^s SOLUTIONS (\d+)", out, re.M)
                if status is not None and solutions:
                    checked["enumerated count"] += 1
                    if int(solutions.group(1)) != count:
                        problems.append("%s: korvel counts %d models, picosat --all %s"
                                        % (name, count, solutions.group(1)))
            print("%-28s %s" % (name, "checked"), file=sys.stderr, flush=True)
    for line in problems:
        print(line)
    print("%d counted files; agreed: %s; %d disagreements"
          % (len(rows), ", ".join("%s %d" % item for item in checked.items()), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
