#!/usr/bin/env python3
"""korvel-aig's answers against ABC's on a folder of AIGER circuits.

For every sequential circuit with a property (latches, and a bad-state
property or an output) each flow runs under the same limit of CPU seconds,
its children's counted:
- `check`: `korvel-aig --check --time-limit LIMIT`, one command that
  answers with a witness (bounded search, k-induction, IC3, korvel on
  abstractions and on the circuit). Every "1" witness is replayed on the
  file by tests/aiger/aiger_sim.py, and the engine that answered is read
  from its last line on standard error;
- `pipeline`: korvel-aig (simplified) then `korvel -s 1`, the conversion's
  CPU time inside the limit;
- ABC's `bmc3 -T LIMIT`, `pdr`, k-induction (`bmc3 -F 31; scorr; ind -F
  30`, the base from bmc3), and its best BDD flows `scorr; &get; &reachm`
  and `scorr; &get; &reachy` (`iprove` where scorr leaves no latch);
- on request (--flows): `no-simplify` (korvel-aig --no-simplify then
  korvel -s 1), ABC's `reach` and `scorr; reach`.
`bmc3` (60 s, cached) gives the depth of a shortest counterexample wherever
a bad state is reachable. The Markdown table gives, per circuit: latches and
AND gates of the file, each flow's seconds and verdict, the stage that
answered --check, the published answer (manifest.tsv), and the length of
--check's witness and of the pipeline's path next to bmc3's depth. A
summary counts what each flow solved and --check's answers per stage, and
lists the circuits that the pipeline or bmc3 answers and --check does not,
every disagreement of a verdict or a length and every witness the
simulator refuses; the exit status is 1 when there is one.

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
        [--flows check,pipeline,bmc3,pdr,ind,reachm,reachy] [--korvel-flags='-s 1']
        [--abc berkeley-abc] [--abc-cache FILE] [--korvel-cache FILE]
        [--limit 10] [--only a,b] [--aig-option=--no-cone ...] [--check-option=...] [--tsv FILE]
    bench/aiger_table.py REALWORLD_DIR --korvel-aig BIN --korvel BIN --conversion-times 10 [--runs 3]
    bench/aiger_table.py REALWORLD_DIR --korvel-aig BIN --korvel BIN --check-stages 10

The second form times korvel-aig alone on the circuits with the most AND
gates, the median CPU seconds of its runs at the default settings and with
--no-simplify, taken in turn. The third runs --check on the circuits with
the most AND gates and gives the CPU seconds of each of its stages, as its
lines on standard error report them.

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
import aiger_sim  # noqa: E402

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


def korvel_check(args, source, work):
    """korvel-aig --check --time-limit LIMIT, under RLIMIT_CPU a second
    above it as a backstop, korvel's runs counted: the verdict from the
    witness's first line, its length, the engine that answered, and
    whether the simulator accepts the witness."""
    seconds, stdout, stderr, status = run_with_status(
        [args.korvel_aig, '--check', '--time-limit', str(args.limit), '--korvel', args.korvel, source]
        + args.check_option, args.limit + 1)
    answer = re.search(r'^korvel-aig: answer: ([01]), from (.*)$', stderr, re.M)
    result = dict(seconds=seconds, status=status)
    if status != 0 or answer is None or seconds > args.limit:
        result['verdict'] = 'timeout' if status in (2, -signal.SIGXCPU, -signal.SIGKILL) or seconds > args.limit \
            else 'error'
        if result['verdict'] == 'error':
            result['message'] = stderr.strip().split('\n')[-1]
        return result
    result['stage'] = answer.group(2)
    result['verdict'] = 'unsafe' if answer.group(1) == '1' else 'safe'
    if stdout.split('\n', 1)[0] != answer.group(1):
        result['refused'] = 'the witness and the answer line differ'
    elif result['verdict'] == 'unsafe':
        result['length'] = len(stdout.rstrip('\n').split('\n')) - 5  # 1, b0, latches, inputs..., .
        ok, reason = aiger_sim.accepts(aiger_sim.read(source), stdout)
        if not ok:
            result['refused'] = reason
    return result


def check_stage_seconds(stderr):
    """CPU seconds per engine of --check, from its lines on standard
    error (children's included: korvel's runs, rehearsals, fixpoints)."""
    stages = {}
    for line in stderr.split('\n'):
        rehearsed = re.search(r'order rehearsed \(([0-9.]+) s\)', line)
        if rehearsed:
            stages['rehearsals'] = stages.get('rehearsals', 0) + float(rehearsed.group(1))
        figure = re.search(r'\(([0-9.]+) s\)$|, ([0-9.]+) s\)$', line)
        if not figure:
            continue
        seconds = float(figure.group(1) or figure.group(2))
        if rehearsed:
            seconds -= float(rehearsed.group(1))
        if 'bounded search' in line:
            stage = 'bounded search'
        elif 'k-induction' in line:
            stage = 'k-induction'
        elif 'IC3' in line:
            stage = 'IC3'
        elif 'proof up to depth' in line:
            stage = 'proofs'
        elif 'abstraction keeps' in line:
            stage = 'korvel on abstractions'
        elif 'invariants from' in line:
            stage = 'invariants'
        elif 'the circuit itself,' in line:
            stage = 'korvel on the circuit'
        else:
            stage = 'simplification'
        stages[stage] = stages.get(stage, 0) + seconds
    return stages


def abc_file(source, work):
    if abc_readable(source):
        return source
    circuit = read_circuit(source)
    path = os.path.join(work, 'for_abc.aig')
    with open(path, 'wb') as f:
        f.write(circuit.for_abc(0).aig())
    return path


REACH = 'reach -F 1000000 -B 100000000'


def abc_fold(source):
    return 'fold; ' if header(source)[1]['C'] else ''


def reach_verdict(text, finished):
    if finished and 'proved unreachable' in text and 'asserted' not in text:
        return 'safe'
    if finished and 'asserted' in text:
        return 'unsafe'
    return 'timeout' if not finished else 'undecided'


def abc_reach(args, source, work):
    aig = abc_file(source, work)
    seconds, text, finished = run_limited([args.abc, '-c', f'read {aig}; strash; {abc_fold(source)}{REACH}'],
                                          args.limit)
    return dict(verdict=reach_verdict(text, finished), seconds=seconds)


def abc_scorr_reach(args, source, work):
    """`scorr; reach` in one ABC run under the limit; `iprove` where scorr
    leaves no latch (abc_engine_after_scorr)."""
    result = abc_engine_after_scorr(args, source, work, REACH, get=False)
    result['prover'] = 'iprove' if result['latches'] == 0 else 'reach'
    return result


def abc_engine_after_scorr(args, source, work, engine, get=True):
    """`scorr; &get; ENGINE` (one of ABC's BDD engines, with CUDD's dynamic
    reordering; without &get for the older `reach`) in one ABC run under
    the limit. Where scorr leaves no latch (print_stats: lat = 0), the
    property is a combinational miter, which `iprove` decides: ABC's BDD
    engines refuse a network without latches and the run goes on to
    iprove, which refuses one with latches."""
    aig = abc_file(source, work)
    command = (f'read {aig}; strash; {abc_fold(source)}scorr; print_stats; {"&get; " if get else ""}{engine}; '
               'iprove')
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


def abc_ind(args, source, work):
    """`scorr; ind -F 30`: k-induction's step up to depth 30 after signal
    correspondence ("Networks are equivalent"), with its base from `bmc3
    -F 31` before it (ind asks only the step); `iprove` where scorr leaves
    no latch."""
    aig = abc_file(source, work)
    command = f'read {aig}; strash; {abc_fold(source)}bmc3 -F 31; scorr; print_stats; ind -F 30; iprove'
    seconds, text, finished = run_limited([args.abc, '-c', command], args.limit)
    if finished and 'was asserted in frame' in text:
        return dict(verdict='unsafe', seconds=seconds)
    latches = re.search(r'lat = +(\d+)', text)
    if latches and int(latches.group(1)) == 0:
        if finished and 'UNSATISFIABLE' in text:
            return dict(verdict='safe', seconds=seconds)
        if finished and re.search(r'^SATISFIABLE', text, re.M):
            return dict(verdict='unsafe', seconds=seconds)
    elif finished and 'Networks are equivalent' in text:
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
    _, text, _ = run_limited([args.abc, '-c', f'read {aig}; strash; {abc_fold(source)}bmc3'], BMC_LIMIT)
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


def largest(folder, count):
    return sorted(circuits(folder, set()), key=lambda c: -c[1]['A'])[:count]


def conversion_times(args, folder, count, runs):
    """korvel-aig's CPU seconds on the `count` circuits of the folder with
    the most AND gates: the median of `runs` runs at the default settings
    and, in turn with them, with --no-simplify."""
    columns = ['circuit', 'latches', 'AND gates', 'simplified s', 'no-simplify s',
               'latches written', 'named gates written', 'no-simplify latches written']
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    with tempfile.TemporaryDirectory() as work:
        problem = os.path.join(work, 'problem.txt')
        for name, h in largest(folder, count):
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


CHECK_STAGES = ['simplification', 'bounded search', 'k-induction', 'IC3', 'proofs', 'rehearsals',
                'korvel on abstractions', 'invariants', 'korvel on the circuit']


def check_stages(args, folder, count):
    """--check on the `count` circuits with the most AND gates: the CPU
    seconds of each stage, as its lines on standard error give them, and
    of the whole run."""
    columns = ['circuit', 'latches', 'AND gates'] + [f'{s} s' for s in CHECK_STAGES] + ['total s', 'answer']
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    for name, h in largest(folder, count):
        source = os.path.join(folder, name)
        seconds, _, stderr, status = run_with_status(
            [args.korvel_aig, '--check', '--time-limit', str(args.limit), '--korvel', args.korvel, source]
            + args.check_option, args.limit + 1)
        stages = check_stage_seconds(stderr)
        answer = re.search(r'^korvel-aig: answer: ([01]), from (.*)$', stderr, re.M)
        said = f'{answer.group(1)} ({answer.group(2)})' if answer else f'none (status {status})'
        print(f'| {name[:-4]} | {h["L"]} | {h["A"]} | '
              + ' | '.join(f'{stages[s]:.2f}' if s in stages else '' for s in CHECK_STAGES)
              + f' | {seconds:.2f} | {said} |', flush=True)
    return 0


FLOWS = {
    'check': ('--check', lambda args, source, work, solved: korvel_check(args, source, work)),
    'pipeline': ('pipeline', lambda args, source, work, solved: korvel_run(args, source, work, solved,
                                                                           args.aig_option)),
    'static': ('static order', lambda args, source, work, solved: korvel_run(
        args, source, work, solved, ['--no-reorder'] + args.aig_option)),
    'no-simplify': ('--no-simplify', lambda args, source, work, solved: korvel_run(
        args, source, work, solved, ['--no-simplify'] + args.aig_option)),
    'bmc3': ('bmc3', abc_bmc3),
    'pdr': ('pdr', abc_pdr),
    'ind': ('scorr;ind', abc_ind),
    'reachm': ('&reachm', abc_reachm),
    'reachy': ('&reachy', abc_reachy),
    'reach': ('ABC reach', abc_reach),
    'scorr': ('scorr;reach', abc_scorr_reach),
}
KORVEL_FLOWS = ('check', 'pipeline', 'static', 'no-simplify')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    parser.add_argument('--korvel-aig', required=True)
    parser.add_argument('--korvel', required=True)
    parser.add_argument('--flows', default='check,pipeline,bmc3,pdr,ind,reachm,reachy',
                        help='columns, comma-separated, of: ' + ', '.join(FLOWS))
    parser.add_argument('--korvel-flags', default='-s 1',
                        help='korvel\'s options in the pipeline, as one string (default: -s 1, stop at the first '
                             'bad state)')
    parser.add_argument('--abc', default='berkeley-abc')
    parser.add_argument('--abc-cache', help='JSON file that keeps ABC\'s answers between runs')
    parser.add_argument('--korvel-cache', help='JSON file that keeps korvel\'s answers by problem between runs')
    parser.add_argument('--limit', type=int, default=10, help='CPU seconds per circuit and flow')
    parser.add_argument('--only', default='', help='comma-separated circuit names, without extension')
    parser.add_argument('--aig-option', action='append', default=[], help='passed on to korvel-aig\'s conversion')
    parser.add_argument('--check-option', action='append', default=[], help='passed on to korvel-aig --check')
    parser.add_argument('--tsv', help='also write the rows here')
    parser.add_argument('--conversion-times', type=int, metavar='N',
                        help='instead of the table: korvel-aig\'s CPU seconds on the N circuits with most AND gates')
    parser.add_argument('--runs', type=int, default=3, help='runs per circuit for --conversion-times (median)')
    parser.add_argument('--check-stages', type=int, metavar='N',
                        help='instead of the table: the CPU seconds of --check\'s stages on the N circuits with '
                             'most AND gates')
    args = parser.parse_args()
    args.korvel_flags = args.korvel_flags.split()
    flows = [f for f in args.flows.split(',') if f]
    unknown = [f for f in flows if f not in FLOWS]
    if unknown:
        parser.error(f'unknown flows: {", ".join(unknown)}')

    folder = args.folder
    if os.path.isdir(os.path.join(folder, 'aiger')):
        folder = os.path.join(folder, 'aiger')
    if args.conversion_times:
        return conversion_times(args, folder, args.conversion_times, args.runs)
    if args.check_stages:
        return check_stages(args, folder, args.check_stages)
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

    columns = ['circuit', 'latches', 'AND gates']
    for flow in flows:
        columns += [f'{FLOWS[flow][0]} s', FLOWS[flow][0]]
        if flow == 'check':
            columns.append('stage')
    columns += ['published', 'length', 'bmc3 depth']
    print(f'Each flow within {args.limit} s of CPU; length: --check\'s witness / the pipeline\'s path\n')
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    rows, disagreements, refused = [], [], []
    totals = {flow: 0 for flow in flows}
    stages = {}
    missed = []
    count = 0
    with tempfile.TemporaryDirectory() as work:
        for name, h in circuits(folder, set(filter(None, args.only.split(',')))):
            count += 1
            source = os.path.join(folder, name)
            entry = cache.setdefault(f'{name} {os.path.getsize(source)} {args.limit}', {})
            results = {}
            for flow in flows:
                run = FLOWS[flow][1]
                if flow in KORVEL_FLOWS:
                    results[flow] = run(args, source, work, solved)
                else:
                    if flow not in entry:
                        entry[flow] = run(args, source, work)
                    results[flow] = entry[flow]
                save_cache()
            expected = published.get(name, '')
            verdicts = {FLOWS[f][0]: r['verdict'] for f, r in results.items()}
            verdicts['published'] = expected
            if 'unsafe' in verdicts.values():
                if 'depth' not in entry:
                    entry['depth'] = abc_depth(args, source, work)
                    save_cache()
            depth = entry.get('depth')
            if len({v for v in verdicts.values() if v in ('safe', 'unsafe')}) > 1:
                disagreements.append(f'{name}: ' + ', '.join(f'{k} {v or "-"}' for k, v in verdicts.items()))
            for flow in ('check', 'pipeline', 'static', 'no-simplify'):
                r = results.get(flow)
                # IC3's counterexamples need not be the shortest.
                longer = r and r.get('stage') == 'IC3' and depth is not None and r.get('length', -1) > depth
                if r and r['verdict'] == 'unsafe' and r.get('length') != depth and not longer:
                    disagreements.append(f'{name}: {FLOWS[flow][0]} length {r.get("length")}, bmc3 depth {depth}')
            check = results.get('check')
            if check and 'refused' in check:
                refused.append(f'{name}: {check["refused"]}')
            if check and check['verdict'] == 'error':
                disagreements.append(f'{name}: --check failed: {check.get("message")}')
            for flow in flows:
                totals[flow] += solved_in_time(results[flow])
            if check and solved_in_time(check):
                stages[check['stage']] = stages.get(check['stage'], 0) + 1
            if check and not solved_in_time(check) and any(
                    solved_in_time(results[f]) for f in ('pipeline', 'bmc3', 'pdr', 'ind') if f in results):
                missed.append(name[:-4])
            row = [name[:-4], h['L'], h['A']]
            for flow in flows:
                row += [f'{results[flow]["seconds"]:.2f}', results[flow]['verdict']]
                if flow == 'check':
                    row.append(check.get('stage', ''))
            row += [expected or '-', pair(check.get('length', '') if check else '',
                                          results['pipeline'].get('length', '') if 'pipeline' in results else ''),
                    '' if depth is None else depth]
            rows.append(row)
            print('| ' + ' | '.join(str(x) for x in row) + ' |', flush=True)
    print(f'\n{count} circuits; solved within {args.limit} s of CPU: '
          + ', '.join(f'{FLOWS[f][0]} {totals[f]}' for f in flows)
          + f'; {len(disagreements)} disagreements, {len(refused)} witnesses refused')
    if 'check' in flows:
        print('--check answered by: ' + ', '.join(f'{s} {n}' for s, n in sorted(stages.items())))
        print(f'answered by the pipeline, bmc3, pdr or k-induction, not by --check ({len(missed)}): '
              f'{", ".join(missed) or "none"}')
    for d in disagreements:
        print('DISAGREE', d)
    for r in refused:
        print('REFUSED', r)
    if args.tsv:
        with open(args.tsv, 'w', newline='') as f:
            writer = csv.writer(f, delimiter='\t')
            writer.writerow(columns)
            writer.writerows(rows)
    return 1 if disagreements or refused else 0


if __name__ == '__main__':
    sys.exit(main())
