#!/usr/bin/env python3
"""Counts the models of a folder of DIMACS CNF files with korvel-cnf and
korvel, one file at a time, each korvel run held to a CPU-time limit.

    bench/cnf_sweep.py REALWORLD [--korvel K] [--converter C]
                       [--converter-option OPT ...] [--seconds 10]
                       [--only REGEX] [--out RESULTS.tsv]
    bench/cnf_sweep.py --table BEFORE.tsv AFTER.tsv

REALWORLD is a folder holding cnf/*.cnf and, optionally, manifest.tsv, whose
rows (kind "cnf") give each file's family and published answer. The first
form writes one row per file: file, family, status ("counted", "limit" when
korvel ran out of CPU time, "error"), verdict, model count, korvel's CPU
seconds (user + system, reading included), the converter's CPU seconds and
the published answer. Runs are niced and one at a time: the machine is
shared. The second form prints, per family, how many files each sweep
counted within its limit, and names any file the first counted and the
second did not.
"""

import argparse
import collections
import csv
import os
import re
import resource
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FIELDS = ["file", "family", "status", "verdict", "count", "korvel_seconds", "converter_seconds", "published"]


def manifest(realworld):
    """file name -> (family, published answer) from the folder's manifest."""
    rows = {}
    path = os.path.join(realworld, "manifest.tsv")
    if os.path.exists(path):
        with open(path, newline="") as f:
            for row in csv.DictReader(f, delimiter="\t"):
                if row.get("kind") == "cnf":
                    rows[row["file"]] = (row["family"], row["expected"])
    return rows


def timed(command, seconds, stdout):
    """Runs command niced under a CPU-time limit; (exit status, CPU seconds)."""
    def limit():
        os.nice(10)
        if seconds:
            resource.setrlimit(resource.RLIMIT_CPU, (seconds, seconds + 1))
    process = subprocess.Popen(command, stdout=stdout, stderr=subprocess.PIPE, preexec_fn=limit)
    _, status, usage = os.wait4(process.pid, 0)
    process.stderr.close()
    return os.waitstatus_to_exitcode(status), usage.ru_utime + usage.ru_stime


def sweep_one(args, path, work):
    problem = os.path.join(work, "problem.txt")
    report = os.path.join(work, "report.txt")
    status, converter_seconds = timed([args.converter] + args.converter_option + [path, "-o", problem],
                                      0, subprocess.DEVNULL)
    if status != 0:
        return dict(status="error", verdict="", count="", korvel_seconds="",
                    converter_seconds="%.2f" % converter_seconds)
    with open(report, "w") as out:
        status, seconds = timed([args.korvel, problem], args.seconds, out)
    with open(report, errors="replace") as f:
        text = f.read()
    count = re.search(r"^number of validations : (\d+)$", text, re.M)
    verdict = re.search(r"^(SATISFIABLE|UNSATISFIABLE)\s*\Z", text, re.M)
    if status == 0 and count and verdict:
        state = "counted"
    elif status < 0 or seconds >= args.seconds:
        state = "limit"
    else:
        state = "error"
    return dict(status=state, verdict=verdict.group(1) if verdict else "",
                count=count.group(1) if count and state == "counted" else "",
                korvel_seconds="%.2f" % seconds, converter_seconds="%.2f" % converter_seconds)


def sweep(args):
    folder = os.path.join(args.realworld, "cnf")
    names = sorted(n for n in os.listdir(folder) if n.endswith(".cnf"))
    if args.only:
        names = [n for n in names if re.search(args.only, n)]
    known = manifest(args.realworld)
    out = open(args.out, "w", newline="") if args.out else sys.stdout
    writer = csv.DictWriter(out, FIELDS, delimiter="\t", lineterminator="\n")
    writer.writeheader()
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            family, published = known.get(name, ("", ""))
            row = dict(file=name, family=family, published=published)
            row.update(sweep_one(args, os.path.join(folder, name), work))
            writer.writerow(row)
            out.flush()
            if args.out:
                print("%-28s %-8s %s s" % (name, row["status"], row["korvel_seconds"]), flush=True)


def read_rows(path):
    with open(path, newline="") as f:
        return {row["file"]: row for row in csv.DictReader(f, delimiter="\t")}


def table(before_path, after_path):
    before, after = read_rows(before_path), read_rows(after_path)
    families = collections.OrderedDict()
    for name in sorted(set(before) | set(after), key=lambda n: ((before.get(n) or after[n])["family"], n)):
        row = before.get(name) or after[name]
        entry = families.setdefault(row["family"] or "(none)", [0, 0, 0])
        entry[0] += 1
        entry[1] += name in before and before[name]["status"] == "counted"
        entry[2] += name in after and after[name]["status"] == "counted"
    print("| family | files | counted before | counted after |")
    print("|---|---:|---:|---:|")
    for family, (files, counted_before, counted_after) in families.items():
        print("| %s | %d | %d | %d |" % (family, files, counted_before, counted_after))
    totals = [sum(entry[k] for entry in families.values()) for k in range(3)]
    print("| **all** | **%d** | **%d** | **%d** |" % tuple(totals))
    lost = [n for n in before if before[n]["status"] == "counted" and after.get(n, {}).get("status") != "counted"]
    differ = [n for n in before if n in after and before[n]["status"] == after[n]["status"] == "counted"
              and (before[n]["count"], before[n]["verdict"]) != (after[n]["count"], after[n]["verdict"])]
    print()
    print("counted before, not after: %s" % (", ".join(lost) or "none"))
    print("counted by both with different answers: %s" % (", ".join(differ) or "none"))
    return 1 if differ else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--table":
        return table(sys.argv[2], sys.argv[3])
    parser = argparse.ArgumentParser()
    parser.add_argument("realworld")
    parser.add_argument("--korvel", default=os.path.join(ROOT, "build", "src", "korvel"))
    parser.add_argument("--converter", default=os.path.join(ROOT, "build", "src", "cnf", "korvel-cnf"))
    parser.add_argument("--converter-option", action="append", default=[])
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--only")
    parser.add_argument("--out")
    args = parser.parse_args()
    sweep(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
