#!/usr/bin/env python3
"""korvel-aig + korvel against ABC on a folder of AIGER circuits.

For every sequential circuit with a property (latches, and a bad-state
property or an output) the circuit is converted by korvel-aig twice, with
its default simplification and with --no-simplify (the cone of influence
as it stands), and each problem is solved by `korvel -s 1` (stop at the
first bad state, as a model-checking run does). The conversion's CPU time
counts inside the limit: korvel gets what is left of it. ABC runs under the
same limit twice: BDD reachability (`read F; strash; reach`, without its
caps on iterations and BDD size, so that only the CPU limit stops it), and
`scorr; reach`, signal correspondence first; where scorr leaves no latch
the property is a combinational miter, decided by `iprove` instead of
reach. `bmc3` gives the depth of a shortest counterexample wherever a bad
state is reachable. The Markdown table gives, per circuit: latches and AND
gates of the file, the variables of the two written problems and the
iterations korvel printed on each (also where the limit stopped it), the
simplified conversion's CPU seconds, the total CPU seconds and verdict of
each korvel setting, ABC's two, the latches left by scorr, the published
answer (manifest.tsv), and korvel's two path lengths next to bmc3's depth.
A summary counts what each solved, lists the circuits that scorr;reach
solves and simplified korvel does not, those that only --no-simplify
solves (lost) or only the simplification (gained), and every disagreement
of a verdict or a path length; the exit status is 1 when there is one.

ABC's answers do not depend on korvel: they are kept in a cache file
(--abc-cache) and run once per circuit and limit. korvel's may be kept too
(--korvel-cache), by the problem written, the korvel binary and its flags:
both settings of korvel-aig often write the same problem. A kept answer is
used again when it came within the time left now, a kept timeout when it
was reached with no more time than is left now; otherwise korvel runs again.
Old ABC builds read only binary AIGER 1.0 with zero resets and one output,
so other files are rewritten for ABC (tests/aiger/aiger_gen.py) with the
chosen property as the one output; constraints are folded by ABC.

    bench/aiger_table.py REALWORLD_DIR --korvel-aig BIN --korvel BIN
        [--korvel-flags='-s 1'] [--abc berkeley-abc] [--abc-cache FILE] [--korvel-cache FILE]
        [--limit 10] [--only a,b] [--aig-option=--no-cone ...] [--tsv FILE]
    bench/aiger_table.py REALWORLD_DIR --korvel-aig BIN --korvel BIN --conversion-times 10 [--runs 3]

The second form times korvel-aig alone on the circuits with the most AND
gates, the median CPU seconds of its runs at the default settings and with
--no-simplify, taken in turn.

REALWORLD_DIR is a folder with an aiger/ folder and manifest.tsv in it, or
the folder of circuits itself.
"""

import argparse
import csv
import hashlib
import json
import math
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'aiger'))
import aiger_gen  # noqa: E402

BMC_LIMIT = 60  # CPU seconds for the depth of a counterexample


# --- reading AIGER files ---------------------------------------------------

def header(path):
    with open(path, 'rb') as f:
        fields = f.readline().split()
    magic = fields[0].decode()
    numbers = [int(x) for x in fields[1:]] + [0] * (9 - len(fields[1:]))
    return magic, dict(zip('MILOABCJF', numbers))


def decode(data, pos):
    x, shift = 0, 0
    while True:
        byte = data[pos]
        pos += 1
        x |= (byte & 0x7f) << shift
        if byte < 0x80:
            return x, pos
        shift += 7


def read_circuit(path):
    """The file as an aiger_gen.Circuit (symbols left out)."""
    with open(path, 'rb') as f:
        data = f.read()
    lines = data.split(b'\n')
    magic, h = header(path)
    row = 1

    def take(count):
        nonlocal row
        taken = [[int(x) for x in lines[row + k].split()] for k in range(count)]
        row += count
        return taken

    if magic == 'aag':
        inputs = [x[0] for x in take(h['I'])]
        latches = take(h['L'])
    else:
        inputs = [2 * (1 + k) for k in range(h['I'])]
        latches = [[2 * (1 + h['I'] + k)] + x for k, x in enumerate(take(h['L']))]
    outputs = [x[0] for x in take(h['O'])]
    bad = [x[0] for x in take(h['B'])]
    constraints = [x[0] for x in take(h['C'])]
    take(h['J'])
    take(h['F'])
    gates = {}
    if magic == 'aag':
        for lhs, a, b in take(h['A']):
            gates[lhs >> 1] = (a, b)
    else:
        pos = sum(len(line) + 1 for line in lines[:row])
        for k in range(h['A']):
            lhs = 2 * (1 + h['I'] + h['L'] + k)
            d0, pos = decode(data, pos)
            d1, pos = decode(data, pos)
            gates[lhs >> 1] = (lhs - d0, lhs - d0 - d1)

    c = aiger_gen.Circuit()
    lit = {0: aiger_gen.FALSE}
    for i in inputs:
        lit[i >> 1] = c.input()
    for latch in latches:
        reset = latch[2] if len(latch) > 2 else 0
        lit[latch[0] >> 1] = c.latch(None if reset == latch[0] else reset)

    def of(x):
        var = x >> 1
        if var not in lit:  # an AND gate, built after its inputs
            stack = [var]
            while stack:
                top = stack[-1]
                pending = [g >> 1 for g in gates[top] if g >> 1 not in lit]
                if pending:
                    stack.extend(pending)
                else:
                    a, b = gates[top]
                    lit[top] = c.and_(lit[a >> 1] ^ (a & 1), lit[b >> 1] ^ (b & 1))
                    stack.pop()
        return lit[var] ^ (x & 1)

    for latch in latches:
        c.set_next(lit[latch[0] >> 1], of(latch[1]))
    c.outputs = [of(x) for x in outputs]
    c.bad = [of(x) for x in bad]
    c.constraints = [of(x) for x in constraints]
    return c


def abc_readable(path):
    """Whether ABC reads the file as it is: binary AIGER 1.0, one output,
    every latch from 0."""
    magic, h = header(path)
    if magic != 'aig' or h['O'] != 1 or any(h[k] for k in 'BCJF'):
        return False
    with open(path, 'rb') as f:
        f.readline()
        return all(len(f.readline().split()) == 1 for _ in range(h['L']))


# --- running the programs --------------------------------------------------

def run_with_status(command, limit):
    """(CPU seconds, stdout, stderr, exit status) of one run under
    RLIMIT_CPU; the status is negative for a signal."""
    def set_limit():
        resource.setrlimit(resource.RLIMIT_CPU, (limit, limit + 1))

    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(command, capture_output=True, text=True, errors='replace', preexec_fn=set_limit)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return seconds, out.stdout, out.stderr, out.returncode


def run_limited(command, limit):
    """(CPU seconds, stdout, finished) of one run under RLIMIT_CPU."""
    seconds, stdout, stderr, status = run_with_status(command, limit)
    killed = status in (-signal.SIGXCPU, -signal.SIGKILL)
    return seconds, stdout + stderr, status == 0 and not killed


def korvel_solve(args, problem, limit):
    """korvel on the problem under `limit` CPU seconds (whole seconds: the
    caller holds the total to its own limit)."""
    seconds, text, ok = run_limited([args.korvel] + args.korvel_flags + [problem], limit)
    # Iteration rows printed, also by a run that the limit stopped.
    rows = len(re.findall(r'^ +\d+ +\d+ +\d+$', text.split('# reachable states', 1)[-1], re.M))
    result = dict(solve_s=seconds, iterations=rows, cpu_limit=limit)
    if not ok:
        result['verdict'] = 'timeout' if 'BDD error' not in text else 'error'
    elif text.endswith('REACH FAILED\n'):
        result['verdict'] = 'safe'
    elif text.endswith('REACH SUCCEEDED\n') and 'Internal Error' not in text:
        result['verdict'] = 'unsafe'
        rows = text.split('-              validation                      -\n')[1].split('\n\n')[0]
        result['length'] = len(re.findall(r'^ *\d+        [01]*$', rows, re.M)) - 1
    else:
        result['verdict'] = 'error'
    return result


def korvel_run(args, source, work, solved, options):
    """Converts with korvel-aig and `options`, then solves: the conversion's
    CPU time counts inside the limit, and korvel gets what is left of it.
    `solved` keeps korvel's answers by the problem solved (comments left
    out), the korvel binary and its flags, so that a setting of korvel-aig
    that writes the same problem costs no second run: an answer is taken
    again when it came within the time left now, a timeout when it was
    reached with no more time than is left now."""
    problem = os.path.join(work, 'problem.txt')
    if os.path.exists(problem):
        os.remove(problem)
    convert_s, text, ok = run_limited([args.korvel_aig, source, '-o', problem] + options, args.limit)
    if not ok:
        return dict(verdict='aig failed' if convert_s < args.limit else 'timeout', seconds=convert_s,
                    convert_s=convert_s)
    with open(problem, 'rb') as f:
        content = f.read()
    declared = content.split(b':variables (', 1)[1].split(b')', 1)[0].split()
    body = b'\n'.join(line for line in content.split(b'\n') if not line.startswith(b';'))
    binary = os.stat(args.korvel)
    flags = ' '.join(args.korvel_flags)
    key = hashlib.sha1(body + f'{binary.st_size} {binary.st_mtime} {flags}'.encode()).hexdigest()
    left = args.limit - convert_s
    if left <= 0:
        return dict(verdict='timeout', seconds=convert_s, convert_s=convert_s, variables=len(declared))
    known = solved.get(key)
    if known is None or (known['verdict'] == 'timeout' and known.get('cpu_limit', 0) < left):
        known = solved[key] = korvel_solve(args, problem, math.ceil(left))
    result = dict(known, variables=len(declared), convert_s=convert_s)
    result['seconds'] = convert_s + result['solve_s']
    if result['seconds'] > args.limit:
        result['verdict'] = 'timeout'
        result.pop('length', None)
    return result


def abc_file(source, work):
    if abc_readable(source):
        return source
    circuit = read_circuit(source)
    path = os.path.join(work, 'for_abc.aig')
    with open(path, 'wb') as f:
        f.write(circuit.for_abc(0).aig())
    return path


REACH = 'reach -F 1000000 -B 100000000'


def reach_verdict(text, finished):
    if finished and 'proved unreachable' in text and 'asserted' not in text:
        return 'safe'
    if finished and 'asserted' in text:
        return 'unsafe'
    return 'timeout' if not finished else 'undecided'


def abc_reach(args, source, work):
    aig = abc_file(source, work)
    fold = 'fold; ' if header(source)[1]['C'] else ''
    seconds, text, finished = run_limited([args.abc, '-c', f'read {aig}; strash; {fold}{REACH}'], args.limit)
    return dict(verdict=reach_verdict(text, finished), seconds=seconds)


def abc_scorr_reach(args, source, work):
    """`scorr; reach` in one ABC run under the limit. Where scorr leaves no
    latch (print_stats: lat = 0), the property is a combinational miter,
    which `iprove` decides: ABC's reach refuses a network without latches
    and the run goes on to iprove, which refuses one with latches."""
    aig = abc_file(source, work)
    fold = 'fold; ' if header(source)[1]['C'] else ''
    command = f'read {aig}; strash; {fold}scorr; print_stats; {REACH}; iprove'
    seconds, text, finished = run_limited([args.abc, '-c', command], args.limit)
    latches = re.search(r'lat = +(\d+)', text)
    latches = int(latches.group(1)) if latches else None
    if latches == 0:
        if finished and 'UNSATISFIABLE' in text:
            verdict = 'safe'
        elif finished and re.search(r'^SATISFIABLE', text, re.M):
            verdict = 'unsafe'
        else:
            verdict = 'timeout' if not finished else 'undecided'
    else:
        verdict = reach_verdict(text, finished)
    return dict(verdict=verdict, seconds=seconds, latches=latches, prover='iprove' if latches == 0 else 'reach')


def abc_fold(source):
    return 'fold; ' if header(source)[1]['C'] else ''


def abc_engine_after_scorr(args, source, work, engine):
    """`scorr; &get; ENGINE` (one of ABC's BDD engines, with CUDD's dynamic
    reordering) in one ABC run under the limit; where scorr leaves no latch,
    `iprove` decides the combinational miter instead, as in
    abc_scorr_reach."""
    aig = abc_file(source, work)
    command = f'read {aig}; strash; {abc_fold(source)}scorr; print_stats; &get; {engine}; iprove'
    seconds, text, finished = run_limited([args.abc, '-c', command], args.limit)
    latches = re.search(r'lat = +(\d+)', text)
    latches = int(latches.group(1)) if latches else None
    if latches == 0:
        if finished and 'UNSATISFIABLE' in text:
            verdict = 'safe'
        elif finished and re.search(r'^SATISFIABLE', text, re.M):
            verdict = 'unsafe'
        else:
            verdict = 'timeout' if not finished else 'undecided'
    else:
        verdict = reach_verdict(text, finished)
    return dict(verdict=verdict, seconds=seconds, latches=latches)


def abc_reachm(args, source, work):
    return abc_engine_after_scorr(args, source, work, '&reachm')


def abc_reachy(args, source, work):
    return abc_engine_after_scorr(args, source, work, '&reachy')


def abc_pdr(args, source, work):
    """ABC's IC3 on the circuit as it stands."""
    aig = abc_file(source, work)
    seconds, text, finished = run_limited([args.abc, '-c', f'read {aig}; strash; {abc_fold(source)}pdr'], args.limit)
    frame = re.search(r'was asserted in frame (\d+)', text)
    if finished and frame:
        return dict(verdict='unsafe', seconds=seconds, depth=int(frame.group(1)))
    if finished and 'Property proved' in text:
        return dict(verdict='safe', seconds=seconds)
    return dict(verdict='timeout' if not finished else 'undecided', seconds=seconds)


def abc_bmc3(args, source, work):
    """ABC's bounded model checking under its own time limit (-T) and the
    CPU limit: unsafe with the depth of a shortest counterexample, or
    undecided."""
    aig = abc_file(source, work)
    command = f'read {aig}; strash; {abc_fold(source)}bmc3 -T {args.limit}'
    seconds, text, finished = run_limited([args.abc, '-c', command], args.limit + 1)
    frame = re.search(r'was asserted in frame (\d+)', text)
    if finished and frame and seconds <= args.limit:
        return dict(verdict='unsafe', seconds=seconds, depth=int(frame.group(1)))
    return dict(verdict='timeout' if not finished or seconds > args.limit else 'undecided', seconds=seconds)


def abc_depth(args, source, work):
    aig = abc_file(source, work)
    fold = 'fold; ' if header(source)[1]['C'] else ''
    _, text, _ = run_limited([args.abc, '-c', f'read {aig}; strash; {fold}bmc3'], BMC_LIMIT)
    frame = re.search(r'was asserted in frame (\d+)', text)
    return int(frame.group(1)) if frame else None


# --- the table -------------------------------------------------------------

def published_answers(folder):
    for manifest in (os.path.join(folder, 'manifest.tsv'), os.path.join(folder, '..', 'manifest.tsv')):
        if os.path.exists(manifest):
            with open(manifest, newline='') as f:
                return {row['file']: row['expected'].split()[0] for row in csv.DictReader(f, delimiter='\t')
                        if row['expected'].split()[0] in ('safe', 'unsafe')}
    return {}


def circuits(folder, only):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(('.aag', '.aig')) or (only and name[:-4] not in only):
            continue
        _, h = header(os.path.join(folder, name))
        if h['L'] > 0 and (h['B'] or h['O']):
            yield name, h


def solved_in_time(result):
    return result['verdict'] in ('safe', 'unsafe')


def pair(a, b):
    return '' if a == '' and b == '' else f'{a} / {b}'


def conversion_times(args, folder, count, runs):
    """korvel-aig's CPU seconds on the `count` circuits of the folder with
    the most AND gates: the median of `runs` runs at the default settings
    and, in turn with them, with --no-simplify."""
    largest = sorted(circuits(folder, set()), key=lambda c: -c[1]['A'])[:count]
    columns = ['circuit', 'latches', 'AND gates', 'simplified s', 'no-simplify s',
               'latches written', 'named gates written', 'no-simplify latches written']
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    with tempfile.TemporaryDirectory() as work:
        problem = os.path.join(work, 'problem.txt')
        for name, h in largest:
            source = os.path.join(folder, name)
            times = {'': [], '--no-simplify': []}
            written = {}
            for _ in range(runs):
                for option in times:
                    if os.path.exists(problem):
                        os.remove(problem)
                    seconds, _, ok = run_limited([args.korvel_aig, source, '-o', problem]
                                                 + ([option] if option else []) + args.aig_option, 600)
                    times[option].append(seconds if ok else float('nan'))
                    state = None
                    if ok:
                        with open(problem) as f:
                            state = re.search(r'State variables: (\d+) inputs, (\d+) latches and (\d+) named',
                                              f.read())
                    written[option] = (state.group(2), state.group(3)) if state else ('?', '?')
            median = {o: sorted(t)[len(t) // 2] for o, t in times.items()}
            print(f'| {name[:-4]} | {h["L"]} | {h["A"]} | {median[""]:.2f} | {median["--no-simplify"]:.2f} | '
                  f'{written[""][0]} | {written[""][1]} | {written["--no-simplify"][0]} |', flush=True)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    parser.add_argument('--korvel-aig', required=True)
    parser.add_argument('--korvel', required=True)
    parser.add_argument('--korvel-flags', default='-s 1',
                        help='korvel\'s options, as one string (default: -s 1, stop at the first bad state)')
    parser.add_argument('--abc', default='berkeley-abc')
    parser.add_argument('--abc-cache', help='JSON file that keeps ABC\'s answers between runs')
    parser.add_argument('--korvel-cache', help='JSON file that keeps korvel\'s answers by problem between runs')
    parser.add_argument('--limit', type=int, default=10, help='CPU seconds per circuit and program')
    parser.add_argument('--only', default='', help='comma-separated circuit names, without extension')
    parser.add_argument('--aig-option', action='append', default=[], help='passed on to korvel-aig')
    parser.add_argument('--tsv', help='also write the rows here')
    parser.add_argument('--conversion-times', type=int, metavar='N',
                        help='instead of the table: korvel-aig\'s CPU seconds on the N circuits with most AND gates')
    parser.add_argument('--runs', type=int, default=3, help='runs per circuit for --conversion-times (median)')
    args = parser.parse_args()
    args.korvel_flags = args.korvel_flags.split()

    folder = args.folder
    if os.path.isdir(os.path.join(folder, 'aiger')):
        folder = os.path.join(folder, 'aiger')
    if args.conversion_times:
        return conversion_times(args, folder, args.conversion_times, args.runs)
    published = published_answers(folder)
    cache = {}
    if args.abc_cache and os.path.exists(args.abc_cache):
        with open(args.abc_cache) as f:
            cache = json.load(f)

    solved = {}
    if args.korvel_cache and os.path.exists(args.korvel_cache):
        with open(args.korvel_cache) as f:
            solved = json.load(f)

    def save_cache():
        if args.abc_cache:
            with open(args.abc_cache, 'w') as f:
                json.dump(cache, f, indent=1, sort_keys=True)
        if args.korvel_cache:
            with open(args.korvel_cache, 'w') as f:
                json.dump(solved, f, indent=1, sort_keys=True)

    def abc(entry, what, run):
        if what not in entry:
            entry[what] = run(args, source, work)
            save_cache()
        return entry[what]

    columns = ['circuit', 'latches', 'AND gates', 'variables', 'iterations', 'aig s', 'korvel s', 'korvel',
               'no-simplify s', 'no-simplify', 'ABC reach s', 'ABC reach', 'scorr s', 'scorr latches',
               'scorr;reach', 'published', 'length', 'bmc3 depth']
    print(f'korvel-aig then korvel {" ".join(args.korvel_flags)}; variables, iterations and length: '
          f'simplified / --no-simplify\n')
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    rows, disagreements = [], []
    count = 0
    totals = dict(simplified=0, unsimplified=0, reach=0, scorr=0)
    scorr_only, lost, gained = [], [], []
    with tempfile.TemporaryDirectory() as work:
        for name, h in circuits(folder, set(filter(None, args.only.split(',')))):
            count += 1
            source = os.path.join(folder, name)
            ks = korvel_run(args, source, work, solved, args.aig_option)
            ku = korvel_run(args, source, work, solved, ['--no-simplify'] + args.aig_option)
            save_cache()
            entry = cache.setdefault(f'{name} {os.path.getsize(source)} {args.limit}', {})
            a = abc(entry, 'reach', abc_reach)
            sc = abc(entry, 'scorr', abc_scorr_reach)
            expected = published.get(name, '')
            verdicts = {'korvel': ks['verdict'], 'no-simplify': ku['verdict'], 'ABC reach': a['verdict'],
                        'scorr;reach': sc['verdict'], 'published': expected}
            if 'unsafe' in verdicts.values():
                depth = abc(entry, 'depth', abc_depth)
            else:
                depth = entry.get('depth')
            if len({v for v in verdicts.values() if v in ('safe', 'unsafe')}) > 1:
                disagreements.append(f'{name}: ' + ', '.join(f'{k} {v or "-"}' for k, v in verdicts.items()))
            for label, k in (('korvel', ks), ('no-simplify', ku)):
                if k['verdict'] == 'unsafe' and k.get('length') != depth:
                    disagreements.append(f'{name}: {label} path length {k.get("length")}, bmc3 depth {depth}')
            totals['simplified'] += solved_in_time(ks)
            totals['unsimplified'] += solved_in_time(ku)
            totals['reach'] += solved_in_time(a)
            totals['scorr'] += solved_in_time(sc)
            if solved_in_time(sc) and not solved_in_time(ks):
                scorr_only.append(f'{name[:-4]} ({sc["seconds"]:.2f} s)')
            if solved_in_time(ku) and not solved_in_time(ks):
                lost.append(f'{name[:-4]} ({ku["seconds"]:.2f} s)')
            if solved_in_time(ks) and not solved_in_time(ku):
                gained.append(f'{name[:-4]} ({ks["seconds"]:.2f} s)')
            row = [name[:-4], h['L'], h['A'], pair(ks.get('variables', ''), ku.get('variables', '')),
                   pair(ks.get('iterations', ''), ku.get('iterations', '')), f'{ks["convert_s"]:.2f}',
                   f'{ks["seconds"]:.2f}', ks['verdict'], f'{ku["seconds"]:.2f}', ku['verdict'],
                   f'{a["seconds"]:.2f}', a['verdict'], f'{sc["seconds"]:.2f}',
                   '' if sc['latches'] is None else sc['latches'], sc['verdict'], expected or '-',
                   pair(ks.get('length', ''), ku.get('length', '')), '' if depth is None else depth]
            rows.append(row)
            print('| ' + ' | '.join(str(x) for x in row) + ' |', flush=True)
    print(f'\n{count} circuits; solved within {args.limit} s CPU: korvel-aig + korvel {" ".join(args.korvel_flags)} '
          f'{totals["simplified"]} (simplified), {totals["unsimplified"]} (--no-simplify); '
          f'ABC reach {totals["reach"]}, scorr;reach {totals["scorr"]}; {len(disagreements)} disagreements')
    print(f'scorr;reach, not korvel simplified ({len(scorr_only)}): {", ".join(scorr_only) or "none"}')
    print(f'lost, --no-simplify only ({len(lost)}): {", ".join(lost) or "none"}')
    print(f'gained, simplified only ({len(gained)}): {", ".join(gained) or "none"}')
    for d in disagreements:
        print('DISAGREE', d)
    if args.tsv:
        with open(args.tsv, 'w', newline='') as f:
            writer = csv.writer(f, delimiter='\t')
            writer.writerow(columns)
            writer.writerows(rows)
    return 1 if disagreements else 0


if __name__ == '__main__':
    sys.exit(main())
