"""Reading korvel's SAT and REACH reports, and checking them against the
known answers of bench/gen.py."""

import re

import gen


def report_lines(text):
    """The report without the BDD package's garbage-collection lines."""
    return [l for l in text.splitlines() if not l.startswith("Garbage collection")]


# Report lines that carry one figure each: (pattern, key, conversion).
SAT_FIGURES = [
    (r"number of validations : (\d+)$", "count", int),
    (r"number of nodes {7}: (\d+)$", "nodes", int),
    (r"(\S+) seconds elapsed for solving sat problem$", "solve_seconds", float),
]
REACH_FIGURES = [
    (r"number of possible transitions   : (\d+)$", "transitions", int),
    (r"number of reachable final states : (\d+)$", "finals", int),
    (r"(\S+) seconds elapsed for solving reach problem$", "solve_seconds", float),
    (r"(\S+) seconds elapsed for backtracking solution$", "backtrack_seconds", float),
]


def read_figures(line, figures, out):
    for pattern, key, convert in figures:
        m = re.match(pattern, line)
        if m:
            out[key] = convert(m.group(1))


def parse_sat(text):
    lines = report_lines(text)
    out = {}
    for i, l in enumerate(lines):
        read_figures(l, SAT_FIGURES, out)
        if l == "validation:" and i + 1 < len(lines):
            out["assignment"] = lines[i + 1]
    if lines and lines[-1] in ("SATISFIABLE", "UNSATISFIABLE"):
        out["verdict"] = lines[-1]
    return out


def parse_reach(text):
    lines = report_lines(text)
    out = {"iterations": [], "path_rows": []}
    section = None
    for l in lines:
        if l.startswith("-              reach algorithm"):
            section = "iterations"
            continue
        if l.startswith("-              validation"):
            section = "path"
            continue
        if l == "":
            section = None if section in ("iterations_rows", "path_rows") else section
            continue
        if section == "iterations" and l.startswith("iteration"):
            section = "iterations_rows"
            continue
        if section == "path" and l == "iteration":
            section = "path_rows"
            continue
        if section == "iterations_rows":
            m = re.match(r"\s*(\d+)\s+(\d+)\s+(\d+)$", l)
            if m:
                out["iterations"].append(tuple(int(g) for g in m.groups()))
            continue
        if section == "path_rows":
            m = re.match(r"\s*(\d+)\s+([01]*)$", l)
            if m:
                out["path_rows"].append(m.group(2))
            continue
        read_figures(l, REACH_FIGURES, out)
        if l in ("REACH SUCCEEDED", "REACH FAILED"):
            out["verdict"] = l
    if out["iterations"]:
        out["states"] = out["iterations"][-1][2]
    if out["path_rows"]:
        out["path"] = len(out["path_rows"]) - 1
    return out


def parse(family, text):
    return parse_sat(text) if gen.LOGIC[family] == "SAT" else parse_reach(text)


def check(family, n, text):
    """Problems found in korvel's report of FAMILY at size N (empty: all correct)."""
    got = parse(family, text)
    want = gen.expected(family, n)
    problems = []
    for key, value in want.items():
        if got.get(key) != value:
            problems.append("%s: expected %s, got %s" % (key, value, got.get(key, "nothing")))
    if gen.LOGIC[family] == "SAT":
        if "assignment" in got:
            wrong = gen.check_solution(family, n, [got["assignment"]])
            if wrong:
                problems.append("assignment: " + wrong)
        elif want.get("verdict") == "SATISFIABLE":
            problems.append("no assignment printed")
    elif got["path_rows"]:
        wrong = gen.check_solution(family, n, got["path_rows"])
        if wrong:
            problems.append("path: " + wrong)
    return problems
