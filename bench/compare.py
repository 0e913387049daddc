#!/usr/bin/env python3
"""Runs two korvel builds on every generated benchmark problem and compares
their outputs: stdout, stderr and exit status, with the elapsed seconds
masked and the BDD package's garbage-collection lines left out (they change
with the package's settings, not with the answer). A performance change
must leave every other byte as it was.

    bench/compare.py OLD_KORVEL [--korvel NEW] [--families a,b] [--sizes fam=1,2]
                     [--extra FILE ...] [--defaults] [--out DIR]

Both programs get the benchmark's node table and cache size for each family
(with --defaults, no -n and -c at all). Sizes are those of bench/run.py;
solitaire only when asked for with --families. Files given with --extra
(the shipped examples, say) run as they are. Exits non-zero on the first
difference, which is shown as a diff.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen      # noqa: E402
import run      # noqa: E402

SECONDS = re.compile(r"^[-+.0-9eE]+( seconds elapsed)", re.M)


def normalised(text):
    text = SECONDS.sub(r"<seconds>\1", text)
    return "".join(l for l in text.splitlines(True) if not l.startswith("Garbage collection #"))


def run_one(korvel, options, problem, timeout):
    start = time.time()
    done = subprocess.run([korvel] + options + [problem], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=timeout)
    out = done.stdout.decode("utf-8", "surrogateescape")
    err = done.stderr.decode("utf-8", "surrogateescape")
    return (normalised(out), normalised(err), done.returncode), time.time() - start


def problems(args, work):
    """(name, options, path) of every problem to compare."""
    chosen = args.families.split(",") if args.families else \
        [f.name for f in run.FAMILIES if f.name != "solitaire"]
    sizes = run.parse_sizes(args.sizes)
    for family in run.FAMILIES:
        if family.name not in chosen or family.problem != family.name:
            continue
        for n in sizes.get(family.name, family.sizes):
            path = os.path.join(work, "%s%d.txt" % (family.name, n))
            with open(path, "w") as f:
                f.write(gen.GENERATORS[family.problem](n))
            options = [] if args.defaults else ["-n", str(family.nodes(n)), "-c", str(family.cache(n))]
            yield "%s %d" % (family.name, n), options, path
    for extra in args.extra:
        yield extra, [], extra


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("old", help="the korvel build to compare against")
    ap.add_argument("--korvel", default=os.path.join(HERE, "..", "build", "src", "korvel"),
                    help="the new build (default: build/src/korvel)")
    ap.add_argument("--families", help="comma-separated families (default: all but solitaire)")
    ap.add_argument("--sizes", action="append", default=[], metavar="FAMILY=N,M")
    ap.add_argument("--extra", nargs="*", default=[], help="more problem files, run without options")
    ap.add_argument("--defaults", action="store_true", help="run without -n and -c")
    ap.add_argument("--out", default=os.path.join(HERE, "..", "build", "bench-compare"),
                    help="where the generated problems go")
    ap.add_argument("--timeout", type=float, default=1800)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    compared = 0
    for name, options, path in problems(args, args.out):
        old, old_s = run_one(args.old, options, path, args.timeout)
        new, new_s = run_one(args.korvel, options, path, args.timeout)
        if old != new:
            print("DIFFERENT  %s" % name)
            for label, a, b in (("stdout", old[0], new[0]), ("stderr", old[1], new[1])):
                sys.stdout.writelines(difflib.unified_diff(
                    a.splitlines(True), b.splitlines(True), "old " + label, "new " + label, n=2))
            if old[2] != new[2]:
                print("exit status: old %d, new %d" % (old[2], new[2]))
            return 1
        compared += 1
        print("identical  %-16s old %7.2fs  new %7.2fs" % (name, old_s, new_s))
        sys.stdout.flush()
    print("%d problems, outputs identical" % compared)
    return 0


if __name__ == "__main__":
    sys.exit(main())
