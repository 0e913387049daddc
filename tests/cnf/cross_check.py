#!/usr/bin/env python3
"""korvel on converted CNFs, checked against picosat and brute force.

Random CNFs from fixed seeds (1 to 20 variables, clauses of 1 to 4 literals
around the satisfiability threshold, with repeated literals, tautologies and
empty clauses now and then) and a table of edge cases go through korvel-cnf
and korvel. For each: korvel's verdict must be picosat's, its count the
brute-force count over all variables of the header, and its printed model
must satisfy the CNF (its digits follow the :variables list, which the
converter orders). Larger random CNFs (up to 40 variables) check the
verdict and the model only.

korvel's report then goes through korvel-cnf --answer (every third CNF
converted and answered with --file-order): its s line must be picosat's
verdict, its v lines (at most 78 characters) must give every variable of
the header once and satisfy the CNF, its exact count must be korvel's and
the brute-force count, and its log10 estimate the count's logarithm.

usage: cross_check.py --converter KORVEL_CNF --korvel KORVEL [--picosat PICOSAT]
Exits with 77 (counted as skipped) when picosat is not installed.
"""
import argparse
import concurrent.futures
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77

# Edge cases: (name, variables, clauses), a clause a list of literals.
EDGE_CASES = [
    ("no variables, no clauses", 0, []),
    ("no variables, the empty clause", 0, [[]]),
    ("no clauses", 3, []),
    ("the empty clause among others", 3, [[1, 2], [], [-3]]),
    ("variables in no clause", 6, [[1, -2]]),
    ("a tautology", 2, [[1, -1], [2]]),
    ("repeated literals", 2, [[1, 1, 1], [-2, -2]]),
    ("unit clauses fix every variable", 4, [[1], [-2], [3], [-4]]),
    ("a contradiction of units", 1, [[1], [-1]]),
    ("every variable free but one", 20, [[-20]]),
]


def random_cnf(rng, variables, clauses):
    cnf = []
    for _ in range(clauses):
        roll = rng.random()
        if roll < 0.01:
            cnf.append([])
            continue
        width = rng.choice([1, 2, 3, 3, 3, 3, 4]) if variables > 2 else rng.randint(1, 2)
        clause = [rng.randint(1, variables) * rng.choice([1, -1]) for _ in range(width)]
        if roll < 0.05:
            clause.append(-clause[0])  # a tautology
        cnf.append(clause)
    return cnf


def random_circuit(rng, inputs, gates):
    """A circuit of and and or gates as its clauses, numbered as a generator
    numbers one (every gate above its inputs), with an output or two fixed:
    the converter orders such a CNF along the circuit."""
    cnf = []
    for output in range(inputs + 1, inputs + gates + 1):
        fan_in = rng.sample(range(1, output), min(output - 1, rng.choice([2, 2, 3])))
        literals = [v * rng.choice([1, -1]) for v in fan_in]
        g = output if rng.random() < 0.5 else -output  # and, or (an and of negations)
        cnf.append([g] + [-l for l in literals])
        cnf.extend([-g, l] for l in literals)
    for _ in range(rng.randint(1, 2)):
        cnf.append([rng.randint(inputs + 1, inputs + gates) * rng.choice([1, -1])])
    rng.shuffle(cnf)
    return cnf


def dimacs(variables, cnf, seed_comment):
    lines = ["c %s" % seed_comment, "p cnf %d %d" % (variables, len(cnf))]
    # Some clauses share a line, some spread over two.
    for k, clause in enumerate(cnf):
        words = [str(literal) for literal in clause] + ["0"]
        if k % 5 == 1 and len(words) > 2:
            lines.append(" ".join(words[:1]))
            lines.append(" ".join(words[1:]))
        elif k % 5 == 2 and lines[-1].endswith(" 0"):
            lines[-1] += " " + " ".join(words)
        else:
            lines.append(" ".join(words))
    return "\n".join(lines) + "\n"


def brute_force_count(variables, cnf):
    """Models over all variables, with every assignment one bit of an integer."""
    size = 1 << variables
    full = (1 << size) - 1
    masks = []
    for v in range(variables):
        run = 1 << v
        block = ((1 << run) - 1) << run
        masks.append(block * (full // ((1 << (2 * run)) - 1)))
    models = full
    for clause in cnf:
        satisfied = 0
        for literal in clause:
            mask = masks[abs(literal) - 1]
            satisfied |= mask if literal > 0 else full ^ mask
        models &= satisfied
    return bin(models).count("1")


def satisfies(model, cnf):
    return all(any((model[abs(l) - 1] == "1") == (l > 0) for l in clause) for clause in cnf)


def in_file_order(problem, digits):
    """The model's digits for x1, x2, ... in turn: korvel prints one per name
    of the :variables list, in the order the converter chose."""
    with open(problem) as f:
        names = re.search(r":variables \(([^)]*)\)", f.read()).group(1).split()
    if names == ["x0"] or len(names) != len(digits):
        return digits  # x0 stands in for no variables; a wrong length fails later
    value = dict(zip(names, digits))
    return "".join(value.get("x%d" % k, "?") for k in range(1, len(names) + 1))


def korvel_answer(args, work, text, options):
    cnf_path = os.path.join(work, "case.cnf")
    problem = os.path.join(work, "case.txt")
    with open(cnf_path, "w") as out:
        out.write(text)
    subprocess.run([args.converter, *options, cnf_path, "-o", problem], check=True)
    # A smaller node table than the default starts faster; it grows as needed.
    report = subprocess.run([args.korvel, "-n", "100000", problem], check=True, capture_output=True,
                            text=True).stdout
    count = int(re.search(r"^number of validations : (\d+)$", report, re.M).group(1))
    model = re.search(r"^validation:\n([01]*)$", report, re.M)
    verdict = report.rstrip().split("\n")[-1]
    if model:
        model = in_file_order(problem, model.group(1))
    dimacs = subprocess.run([args.converter, "--answer", "-", *options, cnf_path], input=report,
                            capture_output=True, text=True)
    if dimacs.returncode != 0:
        raise RuntimeError("korvel-cnf --answer: %s" % dimacs.stderr)
    picosat = subprocess.run([args.picosat, cnf_path], capture_output=True).returncode
    if picosat not in (10, 20):
        raise RuntimeError("picosat ended with status %d" % picosat)
    return count, verdict, model, dimacs.stdout, picosat == 10


def answer_problems(answer, variables, cnf, satisfiable, count):
    """What is wrong with korvel-cnf's DIMACS answer, given the true verdict
    and count."""
    lines = answer.split("\n")
    if lines[-1] != "":
        return ["the answer does not end with a line feed"]
    lines.pop()
    problems = []
    expected_s = "s SATISFIABLE" if satisfiable else "s UNSATISFIABLE"
    if not lines or lines[0] != expected_s:
        problems.append("first line %r, expected %r" % (lines[:1], expected_s))
    v_lines = [line for line in lines if line.startswith("v")]
    literals = [int(word) for line in v_lines for word in line[1:].split()]
    if satisfiable:
        if any(len(line) > 78 or not line.startswith("v ") for line in v_lines):
            problems.append("a v line is malformed or wider than 78 characters")
        if not literals or literals[-1] != 0 or 0 in literals[:-1]:
            problems.append("the v lines do not end with a single 0")
        model = literals[:-1]
        if sorted(abs(l) for l in model) != list(range(1, variables + 1)):
            problems.append("the v lines do not give each of the %d variables once" % variables)
        else:
            values = "".join("1" if l > 0 else "0" for l in sorted(model, key=abs))
            if not satisfies(values, cnf):
                problems.append("the v lines do not satisfy the CNF")
    elif v_lines:
        problems.append("v lines without a model")
    log10 = "-inf" if count == 0 else None
    tail = lines[1 + len(v_lines):]
    if len(tail) != 3 or tail[0] != "c s type mc" or not tail[1].startswith("c s log10-estimate ") or \
            tail[2] != "c s exact arb int %d" % count:
        problems.append("count lines %r, expected the exact count %d" % (tail, count))
    else:
        estimate = tail[1].split()[-1]
        if log10 is not None:
            if estimate != log10:
                problems.append("log10 estimate %s of 0" % estimate)
        elif abs(float(estimate) - math.log10(count)) > 1e-9 * max(1.0, math.log10(count)):
            problems.append("log10 estimate %s of %d" % (estimate, count))
    return problems


def check(args, work, case, options):
    """The problems found with one case, and whether korvel found it satisfiable."""
    name, variables, cnf, with_count = case
    text = dimacs(variables, cnf, name)
    count, verdict, model, answer, picosat_sat = korvel_answer(args, work, text, options)
    problems = []
    expected_verdict = "SATISFIABLE" if picosat_sat else "UNSATISFIABLE"
    if verdict != expected_verdict:
        problems.append("korvel says %s, picosat %s" % (verdict, expected_verdict))
    # Without brute force korvel's count stands in for the answer's check.
    expected = brute_force_count(variables, cnf) if with_count else count
    if count != expected:
        problems.append("korvel counts %d models, brute force %d" % (count, expected))
    if (count > 0) != (verdict == "SATISFIABLE"):
        problems.append("count %d with verdict %s" % (count, verdict))
    if verdict == "SATISFIABLE":
        digits = max(variables, 1)  # x0 stands in when there are no variables
        if model is None or len(model) != digits or not satisfies(model, cnf):
            problems.append("printed model %r does not satisfy the CNF" % model)
    problems += ["--answer %s: %s" % (" ".join(options), p)
                 for p in answer_problems(answer, variables, cnf, picosat_sat, expected)]
    report = "FAILED %s:\n%s  %s" % (name, text, "\n  ".join(problems)) if problems else None
    return report, verdict == "SATISFIABLE"


def cases():
    for name, variables, cnf in EDGE_CASES:
        yield name, variables, cnf, True
    # Many small CNFs, fewer where brute force and BDDs cost more.
    sizes = [(v, 10, True) for v in range(1, 13)] + [(v, 6, True) for v in range(13, 17)]
    sizes += [(v, 3, True) for v in range(17, 21)] + [(v, 3, False) for v in range(25, 41, 5)]
    for variables, per_size, with_count in sizes:
        for k in range(per_size):
            seed = variables * 1000 + k
            rng = random.Random(seed)
            ratio = rng.uniform(1.0, 4.0) if variables > 3 else rng.uniform(0.5, 3.0)
            cnf = random_cnf(rng, variables, max(1, round(ratio * variables)))
            yield "seed %d" % seed, variables, cnf, with_count
    for seed in range(40):
        rng = random.Random(50000 + seed)
        inputs = rng.randint(2, 8)
        gates = rng.randint(inputs, min(2 * inputs + 2, 20 - inputs))
        yield "circuit seed %d" % (50000 + seed), inputs + gates, random_circuit(rng, inputs, gates), True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--converter", required=True)
    parser.add_argument("--korvel", required=True)
    parser.add_argument("--picosat", default=shutil.which("picosat"))
    args = parser.parse_args()
    if not args.picosat:
        print("SKIPPED: picosat is not installed (Debian package picosat, from scripts/install-deps.sh)")
        return SKIPPED

    all_cases = list(cases())
    with tempfile.TemporaryDirectory() as work:
        def run(numbered):
            number, case = numbered
            folder = os.path.join(work, str(number))
            os.mkdir(folder)
            return check(args, folder, case, ["--file-order"] if number % 3 == 2 else [])

        # Two at a time: the programs wait on each other's processes less.
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            results = list(pool.map(run, enumerate(all_cases)))
    failures = [report for report, _ in results if report]
    for report in failures:
        print(report)
    satisfiable = sum(1 for _, sat in results if sat)
    print("%d CNFs checked, %d satisfiable, %d failed" % (len(results), satisfiable, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
