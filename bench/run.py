#!/usr/bin/env python3
"""Times korvel against hand-written BuDDy programs on the same models.

For each family and size the problem file is generated, then korvel and the
baseline program run alternately (--runs times each, same node table and
cache size; short runs go on until each program has spent --min-seconds of
CPU time, at most --max-runs times). Both answers are checked. The table
gives the median CPU time (user + system) of each, their ratio (korvel /
baseline) and the peak resident memory of each; it is also written as CSV,
and time against size is drawn as a PNG when gnuplot is installed.

Families without a baseline (random 3-CNF, "cnf") are timed in every clause
order of each generated file instead; their table gives each order's time
and its ratio to the fastest order of the same file, and every order's
answer is checked against the others and against gen.py's own model count.

With --defaults, korvel runs alone, three ways alternately on each problem:
with no -n or -c (its defaults), with -c 100000 and with -c 1000000, -n
being korvel's default in all three (also for queens and milner, whose
baseline runs use fixed tables). The table (defaults.csv, defaults.md) gives
the median CPU time of each, the best of the two tuned ones and the ratio
defaults / best; every answer is checked. Each problem runs once (milner_work
is milner's problems); cnf runs its first seed in the generated order.
--smoke runs this view too, after the baseline tables.

    bench/run.py [--build DIR] [--runs N] [--min-seconds S] [--max-runs N] [--cpu N]
                 [--families a,b] [--sizes fam=1,2]
                 [--solitaire [--solitaire-runs N]] [--defaults] [--out DIR] [--smoke]
"""

import argparse
import csv
import os
import shutil
import signal
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen      # noqa: E402
import report   # noqa: E402

KORVEL_DEFAULT_NODES = 1000000
KORVEL_DEFAULT_CACHE = 10000


class Family:
    """How one family is timed: its sizes, the node table and cache both
    programs get, and the baseline's command line and answer."""

    def __init__(self, name, sizes, smoke, nodes, cache, baseline, parse_baseline, problem=None):
        self.name, self.sizes, self.smoke = name, sizes, smoke
        self.nodes, self.cache = nodes, cache
        self.baseline, self.parse_baseline = baseline, parse_baseline
        self.problem = problem or name    # the generator and the known answers


def value_after(text, label, cast=float):
    for line in report.report_lines(text):
        if line.startswith(label):
            return cast(line[len(label):].split()[0])
    return None


def parse_queen(text):
    # "There are 92 solutions"
    count = value_after(text, "There are ")
    return {"count": None if count is None else round(count)}


def parse_milner(text):
    # The example prints its own state count next to the closed form; both
    # range over current and next variables.
    got, calc = value_after(text, "SatCount R = "), value_after(text, "Calc       = ")
    return {"consistent": got is not None and got == calc}


def parse_solitare(text):
    # one line per iteration: "K: NODES nodes, STATES states"
    rows = [l for l in report.report_lines(text) if l.endswith(" states")]
    return {"states_approx": float(rows[-1].split(",")[1].split()[0])} if rows else {}


def parse_reach_baseline(text):
    out = {}
    for key, label in (("states", "reachable states: "), ("finals", "reachable final states: "),
                       ("path", "path transitions: ")):
        v = value_after(text, label, str)
        if v is not None and v.isdigit():
            out[key] = int(v)
        elif v is not None:     # "inf" or "nan" from an overflowing count
            out.setdefault("unreadable", []).append("%s %s" % (key, v))
    return out


def parse_pigeonhole(text):
    lines = report.report_lines(text)
    return {"count": value_after(text, "number of validations : ", int),
            "verdict": lines[-1] if lines else None}


def own(program):
    """A baseline written here: SIZE NODES CACHE on its command line."""
    return lambda d, n, nodes, cache: [os.path.join(d, program), str(n), str(nodes), str(cache)]


FAMILIES = [
    # queen.cxx starts BuDDy with N*N*256 nodes and a cache of 10000.
    Family("queens", [6, 8, 9, 10, 11], [4, 6], lambda n: n * n * 256, lambda n: 10000,
           lambda d, n, nodes, cache: [os.path.join(d, "queen"), str(n)], parse_queen),
    Family("pigeonhole", [6, 7, 8, 9, 10], [3, 4], lambda n: KORVEL_DEFAULT_NODES,
           lambda n: KORVEL_DEFAULT_CACHE, own("pigeonhole"), parse_pigeonhole),
    # milner.cxx hard-codes 500000 nodes and a cache of 50000.
    Family("milner", [20, 40, 60, 80, 100, 120], [3, 5], lambda n: 500000, lambda n: 50000,
           lambda d, n, nodes, cache: [os.path.join(d, "milner"), str(n)], parse_milner),
    # the same problems against a program that does korvel's whole work
    Family("milner_work", [20, 40, 60, 80, 100, 120], [3, 5], lambda n: 500000, lambda n: 50000,
           own("milner_work"), parse_reach_baseline, problem="milner"),
    Family("hanoi", [6, 8, 10, 12, 14], [2, 3], lambda n: KORVEL_DEFAULT_NODES,
           lambda n: KORVEL_DEFAULT_CACHE, own("hanoi"), parse_reach_baseline),
    Family("counter", [8, 10, 12, 14, 16], [3, 4], lambda n: KORVEL_DEFAULT_NODES,
           lambda n: KORVEL_DEFAULT_CACHE, own("counter"), parse_reach_baseline),
    # A cache of 10000 entries, which the baseline keeps for the whole run,
    # takes it past 10 minutes from 250 philosophers on (29 s at 200): both
    # programs get a cache of 10^6.
    Family("philosophers", [25, 50, 100, 200, 300], [2, 5], lambda n: KORVEL_DEFAULT_NODES,
           lambda n: 1000000, own("philosophers"), parse_reach_baseline),
    # 5 x 5: 2^23 states, but the sets of the iterations between are large
    Family("lightsout", [3, 4, 5], [2, 3], lambda n: KORVEL_DEFAULT_NODES,
           lambda n: KORVEL_DEFAULT_CACHE, own("lightsout"), parse_reach_baseline),
    # solitare (patched copy) takes node number and cache size as arguments.
    Family("solitaire", [33], [], lambda n: 16000000, lambda n: 4000000,
           lambda d, n, nodes, cache: [os.path.join(d, "solitare"), str(nodes), str(cache)],
           parse_solitare),
]


class OrderFamily:
    """A family without a baseline: every clause order of one generated file
    is timed, and each time is compared with the fastest order of that file."""

    def __init__(self, name, sizes, smoke, seeds, orders, nodes, cache):
        self.name, self.sizes, self.smoke = name, sizes, smoke
        self.seeds, self.orders = seeds, orders
        self.nodes, self.cache = nodes, cache


# Random 3-CNF, 4.2 clauses per variable, each seed's clauses in every order
# of gen.CNF_ORDERS; the cache of 200000 entries is the size it was first
# measured with.
ORDER_FAMILIES = [
    OrderFamily("cnf", [40, 50, 60], [12], [1, 2, 3], gen.CNF_ORDERS, lambda n: KORVEL_DEFAULT_NODES,
                lambda n: 200000),
]


def timed(cmd, out_path, timeout, stopwatch):
    """Runs cmd under the stopwatch with its output into out_path; returns
    (cpu s, wall s, peak KB, exit status or "timeout")."""
    with open(out_path, "w") as out:
        proc = subprocess.Popen([stopwatch] + cmd, stdout=out, stderr=subprocess.PIPE, text=True,
                                start_new_session=True)
        try:
            _, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.communicate()
            return None, None, None, "timeout"
    for line in err.splitlines():
        if line.startswith("measure: ") and len(line.split()) == 5:
            cpu, wall, peak, status = line.split()[1:]
            return float(cpu), float(wall), int(peak), int(status)
    return None, None, None, "stopwatch failed: " + err.strip()


def failure(status, timeout):
    return "timed out after %gs" % timeout if status == "timeout" else "exit status %s" % status


def run_korvel(problem, n, cmd, out, args):
    """One timed korvel run on generated PROBLEM of size N, its answer
    checked: (cpu s, wall s, peak KB, problems, parsed report)."""
    cpu, wall, rss, status = timed(cmd, out, args.timeout, os.path.join(args.baselines, "measure"))
    if status != 0:
        return cpu, wall, rss, [failure(status, args.timeout)], {}
    with open(out) as f:
        text = f.read()
    return cpu, wall, rss, report.check(problem, n, text), report.parse(problem, text)


def check_baseline(family, n, text, korvel_states):
    got = family.parse_baseline(text)
    want = gen.expected(family.problem, n)
    problems = []
    for key, value in got.items():
        if key == "unreadable":
            problems.append("unreadable counts: " + ", ".join(value))
        elif key == "consistent":
            if not value:
                problems.append("its state count differs from the closed form")
        elif key == "states_approx":
            # printed with six significant digits; korvel's count is exact
            if korvel_states is not None and abs(value - korvel_states) > 1e-5 * korvel_states:
                problems.append("states: korvel %s, baseline %s" % (korvel_states, value))
        elif key == "states" and want.get("states", 0) > 2 ** 53:
            # bdd_satcount's double holds larger counts only to 53 bits
            if abs(value - want["states"]) > 1e-9 * want["states"]:
                problems.append("states: expected about %s, got %s" % (want["states"], value))
        elif key in want and value != want[key]:
            problems.append("%s: expected %s, got %s" % (key, want[key], value))
    return problems


def measure(family, n, args, work):
    name = "%s%d" % (family.name, n)
    problem = os.path.join(work, name + ".txt")
    with open(problem, "w") as f:
        f.write(gen.GENERATORS[family.problem](n))
    nodes, cache = family.nodes(n), family.cache(n)
    commands = {"korvel": [args.korvel, "-n", str(nodes), "-c", str(cache), problem],
                "baseline": family.baseline(args.baselines, n, nodes, cache)}
    samples = {"korvel": [], "baseline": []}
    reported = []           # korvel's own solve (+ backtracking) seconds
    problems = []
    korvel_states = None
    runs = args.solitaire_runs if family.name == "solitaire" else args.runs
    done = 0
    while not problems:
        # Runs of a few hundredths of a second differ by more than the
        # programs do: those go on until each program has spent
        # --min-seconds of CPU time, within --max-runs.
        spent = min(sum(x[0] or 0 for x in v) for v in samples.values())
        if done >= runs and (spent >= args.min_seconds or done >= max(runs, args.max_runs)):
            break
        done += 1
        for who in ("korvel", "baseline"):
            out = os.path.join(work, "%s.%s.out" % (name, who))
            if who == "korvel":
                cpu, wall, rss, found, parsed = run_korvel(family.problem, n, commands[who], out, args)
                problems += ["korvel " + p for p in found]
                if parsed:
                    korvel_states = parsed.get("states")
                    reported.append(parsed.get("solve_seconds", 0.0) + parsed.get("backtrack_seconds", 0.0))
            else:
                cpu, wall, rss, status = timed(commands[who], out, args.timeout,
                                               os.path.join(args.baselines, "measure"))
                if status != 0:
                    problems.append("baseline " + failure(status, args.timeout))
                else:
                    with open(out) as f:
                        problems += ["baseline " + p for p in check_baseline(family, n, f.read(), korvel_states)]
            samples[who].append((cpu, wall, rss))
            if problems:
                break
    row = {"family": family.name, "size": n, "nodes": nodes, "cache": cache,
           "runs": len(samples["baseline"]), "check": "; ".join(sorted(set(problems))) or "ok"}
    for who in ("korvel", "baseline"):
        s = [x for x in samples[who] if x[0] is not None]   # timed-out runs have none
        row[who + "_cpu_s"] = statistics.median(x[0] for x in s) if s else None
        row[who + "_wall_s"] = statistics.median(x[1] for x in s) if s else None
        row[who + "_peak_mb"] = max(x[2] for x in s) / 1024.0 if s else None
    row["korvel_report_s"] = statistics.median(reported) if reported else None
    k, b = row["korvel_cpu_s"], row["baseline_cpu_s"]
    row["ratio"] = k / b if k is not None and b else None
    return row


def check_orders(n, seed, parsed):
    """All orders of one file must give the same report figures, a satisfying
    assignment, and the count of gen.py's own model counter."""
    problems = []
    for key in ("count", "nodes", "verdict"):
        if len({p.get(key) for p in parsed.values()}) != 1:
            problems.append("%s differs between orders: %s"
                            % (key, ", ".join("%s %s" % (o, p.get(key)) for o, p in parsed.items())))
    count = gen.cnf_count(n, gen.cnf_clauses(n, seed))
    for order, p in parsed.items():
        if p.get("count") != count:
            problems.append("%s: count %s, expected %d" % (order, p.get("count"), count))
        if "assignment" in p:
            wrong = gen.cnf_check(n, p["assignment"], seed)
            if wrong:
                problems.append("%s: assignment: %s" % (order, wrong))
        elif count:
            problems.append("%s: no assignment printed" % order)
    return problems


def measure_orders(family, n, seed, args, work):
    """One row per order of one file: median CPU time and its ratio to the
    fastest order's."""
    nodes, cache = family.nodes(n), family.cache(n)
    samples = {o: [] for o in family.orders}
    parsed, problems = {}, []
    paths = {}
    for order in family.orders:
        paths[order] = os.path.join(work, "%s%d_%d_%s.txt" % (family.name, n, seed, order))
        with open(paths[order], "w") as f:
            f.write(gen.cnf(n, seed, order))
    for _ in range(args.runs):
        for order in family.orders:      # alternately, so that load spreads evenly
            out = paths[order][:-4] + ".korvel.out"
            cpu, _, rss, status = timed([args.korvel, "-n", str(nodes), "-c", str(cache), paths[order]], out,
                                        args.timeout, os.path.join(args.baselines, "measure"))
            if status != 0:
                problems.append("%s: %s" % (order, failure(status, args.timeout)))
                continue
            with open(out) as f:
                parsed[order] = report.parse_sat(f.read())
            samples[order].append((cpu, rss))
    if len(parsed) == len(family.orders):
        problems += check_orders(n, seed, parsed)
    medians = {o: statistics.median(x[0] for x in v) for o, v in samples.items() if v}
    fastest = min(medians.values()) if medians else None
    rows = []
    for order in family.orders:
        cpu = medians.get(order)
        rows.append({"family": family.name, "size": n, "seed": seed, "order": order, "korvel_cpu_s": cpu,
                     "to_fastest": cpu / fastest if cpu is not None and fastest else None,
                     "korvel_peak_mb": max(x[1] for x in samples[order]) / 1024.0 if samples[order] else None,
                     "nodes": nodes, "cache": cache, "runs": len(samples[order]),
                     "check": "; ".join(sorted(set(problems))) or "ok"})
    return rows


ORDER_COLUMNS = ["family", "size", "seed", "order", "korvel_cpu_s", "to_fastest", "korvel_peak_mb",
                 "nodes", "cache", "runs", "check"]


def print_order_row(r):
    print("%-6s %5d %5d %-12s %9s %11s %10s  %s" % (
        r["family"], r["size"], r["seed"], r["order"], fmt(r["korvel_cpu_s"]), fmt(r["to_fastest"], 2),
        fmt(r["korvel_peak_mb"], 1), r["check"]))
    sys.stdout.flush()


def run_order_families(chosen, sizes, args, work, out_dir):
    """Times the families of ORDER_FAMILIES that were chosen; writes
    orders.csv and orders.md. Returns the rows."""
    rows = []
    families = [f for f in ORDER_FAMILIES if f.name in chosen]
    if not families:
        return rows
    print("\nclause orders: CPU seconds (user + system), medians, and the ratio to the fastest order of the file")
    print("%-6s %5s %5s %-12s %9s %11s %10s  %s" % ("family", "size", "seed", "order", "korvel s",
                                                 "to fastest", "korvel MB", "check"))
    for family in families:
        for n in sizes.get(family.name, family.smoke if args.smoke else family.sizes):
            for seed in (family.seeds[:1] if args.smoke else family.seeds):
                for row in measure_orders(family, n, seed, args, work):
                    rows.append(row)
                    print_order_row(row)
    write_csv(os.path.join(out_dir, "orders.csv"), ORDER_COLUMNS, rows)
    with open(os.path.join(out_dir, "orders.md"), "w") as f:
        f.write("| family | size | seed | order | korvel s | to fastest | korvel MB | check |\n"
                "|---|---:|---:|---|---:|---:|---:|---|\n")
        for r in rows:
            f.write("| %s | %d | %d | %s | %s | %s | %s | %s |\n" % (
                r["family"], r["size"], r["seed"], r["order"], fmt(r["korvel_cpu_s"]), fmt(r["to_fastest"], 2),
                fmt(r["korvel_peak_mb"], 1), r["check"]))
    print("table: %s (and %s)" % (os.path.join(out_dir, "orders.csv"), os.path.join(out_dir, "orders.md")))
    return rows


# The defaults view: korvel alone, with no -n or -c, then with two tuned
# cache sizes; -n is korvel's default in every column.
DEFAULTS_SETTINGS = [("default", []), ("c100000", ["-c", "100000"]), ("c1000000", ["-c", "1000000"])]
DEFAULTS_COLUMNS = ["family", "size", "default_cpu_s", "c100000_cpu_s", "c1000000_cpu_s", "best_tuned_cpu_s",
                    "ratio", "default_peak_mb", "c100000_peak_mb", "c1000000_peak_mb", "runs", "check"]


def defaults_problems(chosen, sizes, smoke):
    """(family, problem, size) of every generated problem of the chosen
    families, each problem once (milner_work runs milner's problems); random
    3-CNF with its first seed and the clauses in the order generated."""
    seen = set()
    for family in FAMILIES + ORDER_FAMILIES:
        if family.name not in chosen:
            continue
        problem = getattr(family, "problem", family.name)
        for n in sizes.get(family.name, family.smoke if smoke else family.sizes):
            if (problem, n) not in seen:
                seen.add((problem, n))
                yield family.name, problem, n


def measure_defaults(name, problem, n, args, work):
    """korvel on one problem with each of DEFAULTS_SETTINGS, alternately;
    every answer is checked. A round that finds a problem is the last."""
    path = os.path.join(work, "%s%d.txt" % (problem, n))
    with open(path, "w") as f:
        f.write(gen.GENERATORS[problem](n))
    samples = {key: [] for key, _ in DEFAULTS_SETTINGS}
    problems = []
    for _ in range(args.runs):
        for key, options in DEFAULTS_SETTINGS:
            out = os.path.join(work, "%s%d.%s.korvel.out" % (problem, n, key))
            cpu, _, rss, found, _ = run_korvel(problem, n, [args.korvel] + options + [path], out, args)
            problems += ["%s: %s" % (key, p) for p in found]
            if not found:
                samples[key].append((cpu, rss))
        if problems:
            break
    row = {"family": name, "size": n, "runs": max(len(v) for v in samples.values()),
           "check": "; ".join(sorted(set(problems))) or "ok"}
    for key, _ in DEFAULTS_SETTINGS:
        row[key + "_cpu_s"] = statistics.median(x[0] for x in samples[key]) if samples[key] else None
        row[key + "_peak_mb"] = max(x[1] for x in samples[key]) / 1024.0 if samples[key] else None
    tuned = [row[key + "_cpu_s"] for key, _ in DEFAULTS_SETTINGS[1:] if row[key + "_cpu_s"] is not None]
    row["best_tuned_cpu_s"] = min(tuned) if tuned else None
    d, b = row["default_cpu_s"], row["best_tuned_cpu_s"]
    row["ratio"] = d / b if d is not None and b else None
    return row


def defaults_cells(r):
    return (r["family"], r["size"], fmt(r["default_cpu_s"]), fmt(r["c100000_cpu_s"]), fmt(r["c1000000_cpu_s"]),
            fmt(r["best_tuned_cpu_s"]), fmt(r["ratio"], 2), fmt(r["default_peak_mb"], 1), r["check"])


DEFAULTS_HEADING = ("korvel's defaults against tuned caches: no -n or -c, then -c 100000 and -c 1000000 "
                    "(-n korvel's default in all three); CPU seconds (user + system), medians")


def run_defaults(chosen, sizes, args, work, out_dir):
    """The defaults view of the chosen families; writes defaults.csv and
    defaults.md. Returns the rows."""
    print("\n" + DEFAULTS_HEADING)
    line = "%-12s %5s %10s %10s %10s %10s %9s %10s  %s"
    print(line % ("family", "size", "default s", "-c 1e5 s", "-c 1e6 s", "best s", "def/best",
                  "default MB", "check"))
    sys.stdout.flush()
    rows = []
    for name, problem, n in defaults_problems(chosen, sizes, args.smoke):
        row = measure_defaults(name, problem, n, args, work)
        rows.append(row)
        print(line.replace("%5s", "%5d", 1) % defaults_cells(row))
        sys.stdout.flush()
    csv_path = os.path.join(out_dir, "defaults.csv")
    write_csv(csv_path, DEFAULTS_COLUMNS, rows)
    md_path = os.path.join(out_dir, "defaults.md")
    with open(md_path, "w") as f:
        f.write(DEFAULTS_HEADING + "; %d run(s) each.\n\n" % args.runs)
        f.write("| family | size | defaults s | -c 100000 s | -c 1000000 s | best tuned s | defaults / best "
                "| defaults MB | check |\n|---|---:|---:|---:|---:|---:|---:|---:|---|\n")
        for r in rows:
            f.write("| %s | %d | %s | %s | %s | %s | %s | %s | %s |\n" % defaults_cells(r))
    print("table: %s (and %s)" % (csv_path, md_path))
    return rows


COLUMNS = ["family", "size", "korvel_cpu_s", "baseline_cpu_s", "ratio", "korvel_peak_mb",
           "baseline_peak_mb", "korvel_wall_s", "baseline_wall_s", "korvel_report_s",
           "nodes", "cache", "runs", "check"]


def write_csv(path, columns, rows):
    """One line per row, times to four decimals."""
    with open(path, "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=columns)
        w.writeheader()
        for r in rows:
            w.writerow({k: fmt(r[k], 4) if isinstance(r[k], float) else r[k] for k in columns})


def fmt(v, digits=3):
    if v is None:
        return "-"
    return ("%.*f" % (digits, v)) if isinstance(v, float) else str(v)


def print_header():
    print("%-12s %5s %11s %11s %7s %10s %10s  %s" % (
        "family", "size", "korvel s", "baseline s", "ratio", "korvel MB", "base MB", "check"))
    sys.stdout.flush()


def print_row(r):
    print("%-12s %5d %11s %11s %7s %10s %10s  %s" % (
        r["family"], r["size"], fmt(r["korvel_cpu_s"]), fmt(r["baseline_cpu_s"]),
        fmt(r["ratio"], 2), fmt(r["korvel_peak_mb"], 1), fmt(r["baseline_peak_mb"], 1), r["check"]))
    sys.stdout.flush()


GNUPLOT = """set terminal pngcairo size {width},{height} font ",10"
set output '{png}'
set datafile separator ','
set multiplot layout {rows},{cols} title 'korvel and hand-written BuDDy programs: CPU seconds (user + system)'
set logscale y
set format y '%g'
set key bottom right
set grid
"""


def plot(rows, out_dir):
    gnuplot = shutil.which("gnuplot")
    families = [f for f in dict.fromkeys(r["family"] for r in rows if r["ratio"])]
    if not families:
        return None
    cols = min(3, len(families))
    rows_ = (len(families) + cols - 1) // cols
    script = [GNUPLOT.format(png=os.path.join(out_dir, "bench.png"), rows=rows_,
                             cols=cols, width=500 * cols, height=450 * rows_)]
    for fam in families:
        data = os.path.join(out_dir, "plot-%s.csv" % fam)
        with open(data, "w") as f:
            for r in rows:
                if r["family"] == fam and r["korvel_cpu_s"] and r["baseline_cpu_s"]:
                    f.write("%d,%g,%g\n" % (r["size"], r["korvel_cpu_s"], r["baseline_cpu_s"]))
        runs_here = max(r["runs"] for r in rows if r["family"] == fam)
        script.append("set title '%s (median of %d)'\nset xlabel 'size'\nset ylabel 'seconds'\n"
                      "plot '%s' using 1:2 with linespoints title 'korvel', "
                      "'%s' using 1:3 with linespoints title 'baseline'\n" % (fam, runs_here, data, data))
    script.append("unset multiplot\n")
    gp = os.path.join(out_dir, "bench.gp")
    with open(gp, "w") as f:
        f.write("".join(script))
    if not gnuplot:
        print("gnuplot not found: plot script left in %s" % gp)
        return None
    done = subprocess.run([gnuplot, gp], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print("gnuplot failed:\n" + done.stdout)
        return None
    return os.path.join(out_dir, "bench.png")


def parse_sizes(ladders):
    sizes = {}
    for ladder in ladders:
        fam, _, values = ladder.partition("=")
        sizes[fam] = [int(v) for v in values.split(",") if v]
    return sizes


def main():
    ap = argparse.ArgumentParser(description="Time korvel against hand-written BuDDy programs.")
    ap.add_argument("--build", default=os.path.join(HERE, "..", "build"),
                    help="korvel's build directory (default: build/ in the source tree)")
    ap.add_argument("--korvel", help="korvel executable (default: BUILD/src/korvel)")
    ap.add_argument("--baselines", help="baseline programs (default: BUILD/bench-baselines, built when missing)")
    ap.add_argument("--out", help="results directory (default: BUILD/bench-results)")
    ap.add_argument("--runs", type=int, default=3, help="runs of each program per size (default 3)")
    ap.add_argument("--min-seconds", type=float, default=2.0,
                    help="after --runs, more runs until each program has spent this much CPU time (default 2)")
    ap.add_argument("--max-runs", type=int, default=30, help="at most this many runs for --min-seconds (default 30)")
    ap.add_argument("--families", help="comma-separated families (default: all but solitaire)")
    ap.add_argument("--sizes", action="append", default=[], metavar="FAMILY=N,M",
                    help="sizes for one family, e.g. milner=10,20 (repeatable)")
    ap.add_argument("--solitaire", action="store_true",
                    help="also run peg solitaire (takes hours: one run of each program by default)")
    ap.add_argument("--solitaire-runs", type=int, default=1, help="runs of each program on solitaire")
    ap.add_argument("--defaults", action="store_true",
                    help="korvel alone: no -n or -c next to -c 100000 and -c 1000000, instead of the baselines")
    ap.add_argument("--smoke", action="store_true",
                    help="tiny sizes, one run, the defaults view too: checks the runner itself")
    ap.add_argument("--timeout", type=float, default=1800, help="seconds per program run")
    ap.add_argument("--cpu", default="first",
                    help="processor every timed run is held to: a number, 'first' of those allowed (the "
                         "default) or 'any'")
    args = ap.parse_args()

    # Processors of one machine need not be equally fast: on a virtual
    # machine here one took half as long again as the other for the same
    # run, so a program that happened to land on it more often looked slower.
    # The runner holds itself, and with it every program it starts, to one.
    if args.cpu != "any":
        cpu = min(os.sched_getaffinity(0)) if args.cpu == "first" else int(args.cpu)
        os.sched_setaffinity(0, {cpu})

    args.build = os.path.abspath(args.build)
    args.korvel = os.path.abspath(args.korvel or os.path.join(args.build, "src", "korvel"))
    args.baselines = os.path.abspath(args.baselines or os.path.join(args.build, "bench-baselines"))
    out_dir = os.path.abspath(args.out or os.path.join(args.build, "bench-results"))
    if not os.access(args.korvel, os.X_OK):
        ap.error("korvel not found at %s: build it first, or give --build or --korvel" % args.korvel)
    if args.smoke:
        args.runs = args.solitaire_runs = args.max_runs = 1
    if not all(os.access(os.path.join(args.baselines, p), os.X_OK)
               for p in ("milner", "queen", "solitare", "hanoi", "counter", "philosophers", "lightsout",
                         "pigeonhole", "milner_work", "measure")):
        subprocess.run(["bash", os.path.join(HERE, "build_baselines.sh"), args.baselines], check=True)
    work = os.path.join(out_dir, "work")
    os.makedirs(work, exist_ok=True)

    chosen = args.families.split(",") if args.families else \
        [f.name for f in FAMILIES if f.name != "solitaire" or args.solitaire] + [f.name for f in ORDER_FAMILIES]
    unknown = set(chosen) - {f.name for f in FAMILIES} - {f.name for f in ORDER_FAMILIES}
    if unknown:
        ap.error("unknown families: " + ", ".join(sorted(unknown)))
    sizes = parse_sizes(args.sizes)
    if args.defaults:
        rows = run_defaults(chosen, sizes, args, work, out_dir)
        return 0 if all(r["check"] == "ok" for r in rows) else 1

    print("korvel %s, %d run(s) of each program per size (more for short runs, up to %g CPU seconds or %d runs);"
          " CPU seconds (user + system), medians" % (args.korvel, args.runs, args.min_seconds, args.max_runs))
    print_header()
    rows = []
    for family in FAMILIES:
        if family.name not in chosen:
            continue
        for n in sizes.get(family.name, family.smoke if args.smoke else family.sizes):
            row = measure(family, n, args, work)
            rows.append(row)
            print_row(row)

    csv_path = os.path.join(out_dir, "bench.csv")
    write_csv(csv_path, COLUMNS, rows)
    md_path = os.path.join(out_dir, "bench.md")
    with open(md_path, "w") as f:
        f.write("| family | size | korvel s | baseline s | ratio | korvel MB | baseline MB | check |\n"
                "|---|---:|---:|---:|---:|---:|---:|---|\n")
        for r in rows:
            f.write("| %s | %d | %s | %s | %s | %s | %s | %s |\n" % (
                r["family"], r["size"], fmt(r["korvel_cpu_s"]), fmt(r["baseline_cpu_s"]),
                fmt(r["ratio"], 2), fmt(r["korvel_peak_mb"], 1), fmt(r["baseline_peak_mb"], 1),
                r["check"]))
    print("table: %s (and %s)" % (csv_path, md_path))
    if rows:
        png = plot(rows, out_dir)
        if png:
            print("plot:  %s" % png)
    order_rows = run_order_families(chosen, sizes, args, work, out_dir)
    if args.smoke:
        rows += run_defaults(chosen, sizes, args, work, out_dir)
    return 0 if all(r["check"] == "ok" for r in rows + order_rows) else 1


if __name__ == "__main__":
    sys.exit(main())
