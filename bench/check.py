#!/usr/bin/env python3
"""Generates one benchmark problem, solves it with korvel and checks the
report against the known answer: the count or the verdict, the reachable
states and the length of the shortest path, and the printed assignment or
path against the model itself.

    check.py --korvel PATH FAMILY SIZE [korvel options...]
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen      # noqa: E402
import report   # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--korvel", required=True, help="the korvel executable")
    ap.add_argument("family", choices=sorted(gen.GENERATORS))
    ap.add_argument("size", type=int)
    ap.add_argument("options", nargs=argparse.REMAINDER, help="passed on to korvel")
    a = ap.parse_args()

    with tempfile.TemporaryDirectory(prefix="korvel-bench-") as tmp:
        path = os.path.join(tmp, "%s%d.txt" % (a.family, a.size))
        with open(path, "w") as f:
            f.write(gen.GENERATORS[a.family](a.size))
        run = subprocess.run([a.korvel] + a.options + [path], cwd=tmp,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        print("korvel exited with status %d\n%s%s" % (run.returncode, run.stdout, run.stderr))
        return 1
    problems = report.check(a.family, a.size, run.stdout)
    if problems:
        print("%s %d: wrong answer\n  %s\n--- korvel's report ---\n%s"
              % (a.family, a.size, "\n  ".join(problems), run.stdout))
        return 1
    print("%s %d: %s" % (a.family, a.size, report.parse(a.family, run.stdout).get("verdict")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
