#!/usr/bin/env python3
"""korvel-aig + korvel against ABC on a folder of AIGER circuits.

For every sequential circuit with a property (latches, and a bad-state
property or an output) the circuit is converted by korvel-aig and solved by
korvel at its default flags, both under one CPU limit; ABC's BDD reachability
(`read F; strash; reach`, without its caps on iterations and BDD size, so
that only the CPU limit stops it) runs under the same limit, and `bmc3`
gives the depth of a shortest counterexample wherever a bad state is
reachable. The Markdown table gives, per circuit: latches and AND gates of
the file, the variables and size of the written problem, the iterations
korvel printed (also where the limit stopped it), korvel's and ABC's CPU
seconds, the verdicts of korvel, ABC and the published answer
(manifest.tsv), and the path length next to bmc3's depth. A summary counts
what each solved and lists every disagreement; the exit status is 1 when
there is one.

ABC's answers do not depend on korvel: they are kept in a cache file
(--abc-cache) and run once per circuit and limit. korvel's may be kept too
(--korvel-cache), by the problem written and the korvel binary, for sweeps
over settings of korvel-aig that often write the same problem. Old ABC
builds read only binary AIGER 1.0 with zero resets and one output, so other
files are rewritten for ABC (tests/aiger/aiger_gen.py) with the chosen
property as the one output; constraints are folded by ABC.

    bench/aiger_table.py REALWORLD_DIR --korvel-aig BIN --korvel BIN
        [--abc berkeley-abc] [--abc-cache FILE] [--korvel-cache FILE] [--limit 10] [--only a,b]
        [--aig-option=--no-cone ...] [--tsv FILE]

REALWORLD_DIR is a folder with an aiger/ folder and manifest.tsv in it, or
the folder of circuits itself.
"""

import argparse
import csv
import hashlib
import json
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

def run_limited(command, limit):
    """(CPU seconds, stdout, finished) of one run under RLIMIT_CPU."""
    def set_limit():
        resource.setrlimit(resource.RLIMIT_CPU, (limit, limit + 1))

    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(command, capture_output=True, text=True, errors='replace', preexec_fn=set_limit)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    killed = out.returncode in (-signal.SIGXCPU, -signal.SIGKILL)
    return seconds, out.stdout + out.stderr, out.returncode == 0 and not killed


def korvel_solve(args, problem):
    seconds, text, ok = run_limited([args.korvel, problem], args.limit)
    # Iteration rows printed, also by a run that the limit stopped.
    rows = len(re.findall(r'^ +\d+ +\d+ +\d+$', text.split('# reachable states', 1)[-1], re.M))
    result = dict(solve_s=seconds, iterations=rows)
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


def korvel_run(args, source, work, solved):
    """Converts and solves; `solved` keeps korvel's answers by the problem
    solved (comments left out) and the korvel binary, so that a setting of
    korvel-aig that writes the same problem costs no second run."""
    problem = os.path.join(work, 'problem.txt')
    convert_s, text, ok = run_limited([args.korvel_aig, source, '-o', problem] + args.aig_option, args.limit)
    if not ok:
        return dict(verdict='aig failed' if convert_s < args.limit else 'timeout', seconds=convert_s)
    with open(problem, 'rb') as f:
        content = f.read()
    declared = content.split(b':variables (', 1)[1].split(b')', 1)[0].split()
    body = b'\n'.join(line for line in content.split(b'\n') if not line.startswith(b';'))
    binary = os.stat(args.korvel)
    key = hashlib.sha1(body + f'{binary.st_size} {binary.st_mtime} {args.limit}'.encode()).hexdigest()
    if key not in solved:
        solved[key] = korvel_solve(args, problem)
    result = dict(solved[key], kb=len(content) / 1024, variables=len(declared))
    result['seconds'] = convert_s + result['solve_s']
    if result['verdict'] in ('safe', 'unsafe') and result['seconds'] > args.limit:
        result['verdict'] = 'timeout'
    return result


def abc_file(source, work):
    if abc_readable(source):
        return source
    circuit = read_circuit(source)
    path = os.path.join(work, 'for_abc.aig')
    with open(path, 'wb') as f:
        f.write(circuit.for_abc(0).aig())
    return path


def abc_reach(args, source, work):
    aig = abc_file(source, work)
    fold = 'fold; ' if header(source)[1]['C'] else ''
    seconds, text, finished = run_limited([args.abc, '-c', f'read {aig}; strash; {fold}reach -F 1000000 -B 100000000'], args.limit)
    if finished and 'proved unreachable' in text and 'asserted' not in text:
        verdict = 'safe'
    elif finished and 'asserted' in text:
        verdict = 'unsafe'
    else:
        verdict = 'timeout' if not finished else 'undecided'
    return dict(verdict=verdict, seconds=seconds)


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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    parser.add_argument('--korvel-aig', required=True)
    parser.add_argument('--korvel', required=True)
    parser.add_argument('--abc', default='berkeley-abc')
    parser.add_argument('--abc-cache', help='JSON file that keeps ABC\'s answers between runs')
    parser.add_argument('--korvel-cache', help='JSON file that keeps korvel\'s answers by problem between runs')
    parser.add_argument('--limit', type=int, default=10, help='CPU seconds per circuit and program')
    parser.add_argument('--only', default='', help='comma-separated circuit names, without extension')
    parser.add_argument('--aig-option', action='append', default=[], help='passed on to korvel-aig')
    parser.add_argument('--tsv', help='also write the rows here')
    args = parser.parse_args()

    folder = args.folder
    if os.path.isdir(os.path.join(folder, 'aiger')):
        folder = os.path.join(folder, 'aiger')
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

    columns = ['circuit', 'latches', 'AND gates', 'variables', 'file KB', 'iterations', 'korvel s', 'ABC s',
               'korvel', 'ABC reach', 'published', 'length', 'bmc3 depth']
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    rows, disagreements = [], []
    solved = {'korvel': 0, 'ABC': 0}
    count = 0
    with tempfile.TemporaryDirectory() as work:
        for name, h in circuits(folder, set(filter(None, args.only.split(',')))):
            count += 1
            source = os.path.join(folder, name)
            key = f'{name} {os.path.getsize(source)} {args.limit}'
            k = korvel_run(args, source, work, solved)
            save_cache()
            entry = cache.setdefault(key, {})
            if 'reach' not in entry:
                entry['reach'] = abc_reach(args, source, work)
                save_cache()
            a = entry['reach']
            expected = published.get(name, '')
            if k['verdict'] == 'unsafe' or a['verdict'] == 'unsafe' or expected == 'unsafe':
                if 'depth' not in entry:
                    entry['depth'] = abc_depth(args, source, work)
                    save_cache()
            depth = entry.get('depth')
            answers = {v for v in (k['verdict'], a['verdict'], expected) if v in ('safe', 'unsafe')}
            if len(answers) > 1:
                disagreements.append(f'{name}: korvel {k["verdict"]}, ABC {a["verdict"]}, published {expected}')
            if k['verdict'] == 'unsafe' and k.get('length') != depth:
                disagreements.append(f'{name}: path length {k.get("length")}, bmc3 depth {depth}')
            solved['korvel'] += k['verdict'] in ('safe', 'unsafe')
            solved['ABC'] += a['verdict'] in ('safe', 'unsafe')
            row = [name[:-4], h['L'], h['A'], k.get('variables', ''), f'{k["kb"]:.0f}' if 'kb' in k else '',
                   k.get('iterations', ''), f'{k["seconds"]:.2f}', f'{a["seconds"]:.2f}',
                   k['verdict'], a['verdict'], expected or '-', k.get('length', ''),
                   '' if depth is None else depth]
            rows.append(row)
            print('| ' + ' | '.join(str(x) for x in row) + ' |', flush=True)
    print(f'\n{count} circuits; within {args.limit} s CPU: korvel-aig + korvel solved {solved["korvel"]}, '
          f'ABC reach {solved["ABC"]}; {len(disagreements)} disagreements')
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
