#!/usr/bin/env python3
"""AIGER witnesses of korvel-aig on a folder of real circuits, replayed by
the tests' own simulator (tests/aiger/aiger_sim.py).

Every circuit is converted by korvel-aig and solved by `korvel -s 1`, each
under one CPU limit; for every solved one, `korvel-aig --witness` turns the
report into a witness of the file. A "1" witness (REACH SUCCEEDED) must be
accepted by the simulator; a "0" (REACH FAILED) is compared with the
published answer (manifest.tsv) where there is one. The report of a run that
the limit stopped must be refused. The Markdown table gives, per circuit:
its inputs, latches and AND gates, korvel's verdict and CPU seconds, the
path's length, what --witness answered and what the simulator said; a
summary counts them and lists every witness rejected (exit status 1 when
there is one, or a "0" against a published "unsafe").

    bench/aiger_witness.py REALWORLD_DIR BUILD_DIR [--limit 10] [--only a,b]
        [--aig-option=--no-simplify ...]

REALWORLD_DIR is a folder with an aiger/ folder and manifest.tsv in it, or
the folder of circuits itself; BUILD_DIR the build folder, with
src/aiger/korvel-aig and src/korvel in it.
"""

import argparse
import os
import signal
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'tests', 'aiger'))
import aiger_sim  # noqa: E402
from aiger_table import header, published_answers, run_with_status as run_limited  # noqa: E402


def stopped(status, seconds, limit):
    """Why a run ended without its answer."""
    if status == -signal.SIGXCPU or (status == -signal.SIGKILL and seconds >= limit):
        return 'timeout'
    return 'killed' if status < 0 else 'error'


def last_line(text):
    lines = text.rstrip('\n').split('\n')
    return lines[-1] if lines else ''


def witness_of(args, source, work):
    """One row's fields for one circuit."""
    problem = os.path.join(work, 'problem.txt')
    report = os.path.join(work, 'report.txt')
    row = dict(verdict='', seconds=0.0, length='', witness='', check='')
    seconds, _, err, status = run_limited([args.korvel_aig, source, '-o', problem] + args.aig_option, args.limit)
    if status != 0:
        verdict = stopped(status, seconds, args.limit)
        row.update(verdict='not converted' if verdict == 'error' else verdict, seconds=seconds,
                   check=last_line(err).replace('|', '/'))
        return row
    convert_s = seconds
    seconds, out, _, status = run_limited([args.korvel, '-s', '1', problem], args.limit)
    row['seconds'] = convert_s + seconds
    with open(report, 'w') as f:
        f.write(out)
    verdict = {'REACH SUCCEEDED': 'unsafe', 'REACH FAILED': 'safe'}.get(last_line(out))
    row['verdict'] = verdict if verdict and status == 0 else stopped(status, seconds, args.limit)
    _, witness, err, status = run_limited([args.korvel_aig, '--witness', report, source] + args.aig_option,
                                          4 * args.limit)
    answered = status == 0
    if row['verdict'] not in ('safe', 'unsafe'):
        # A run stopped short of its verdict is no answer: --witness must say so.
        refused = status == 1 and err.count('\n') == 1 and err.startswith('korvel-aig: ')
        row['witness'] = 'refused' if refused else 'NOT REFUSED'
        return row
    if not answered:
        row.update(witness='failed', check=last_line(err).replace('|', '/'))
        return row
    row['witness'] = witness.split('\n', 1)[0]
    if row['witness'] == '1':
        row['length'] = witness.count('\n') - 5  # 1, b<N>, the latches, k + 1 steps, .
        accepted, reason = aiger_sim.accepts(aiger_sim.read(source), witness)
        row['check'] = 'accepted' if accepted else 'REJECTED: ' + reason
    return row


def circuits(folder, only):
    for name in sorted(os.listdir(folder)):
        if name.endswith(('.aag', '.aig')) and (not only or name[:-4] in only):
            yield name, header(os.path.join(folder, name))[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('folder')
    parser.add_argument('build')
    parser.add_argument('--limit', type=int, default=10, help='CPU seconds per circuit and program')
    parser.add_argument('--only', default='', help='comma-separated circuit names, without extension')
    parser.add_argument('--aig-option', action='append', default=[], help='passed on to korvel-aig')
    args = parser.parse_args()
    args.korvel_aig = os.path.join(args.build, 'src', 'aiger', 'korvel-aig')
    args.korvel = os.path.join(args.build, 'src', 'korvel')

    folder = args.folder
    if os.path.isdir(os.path.join(folder, 'aiger')):
        folder = os.path.join(folder, 'aiger')
    published = published_answers(folder)

    columns = ['circuit', 'inputs', 'latches', 'AND gates', 'korvel -s 1', 's', 'length', 'witness', 'simulator',
               'published']
    print('| ' + ' | '.join(columns) + ' |')
    print('|' + '---|' * len(columns))
    counts = dict(circuits=0, converted=0, unsafe=0, safe=0, accepted=0, refused=0, unrefused=0)
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for name, h in circuits(folder, set(filter(None, args.only.split(',')))):
            counts['circuits'] += 1
            row = witness_of(args, os.path.join(folder, name), work)
            expected = published.get(name, '')
            counts['converted'] += row['verdict'] != 'not converted'
            if row['verdict'] in ('safe', 'unsafe'):
                counts[row['verdict']] += 1
            counts['accepted'] += row['check'] == 'accepted'
            counts['refused'] += row['witness'] == 'refused'
            counts['unrefused'] += row['witness'] == 'NOT REFUSED'
            if row['check'].startswith('REJECTED') or row['witness'] in ('failed', 'NOT REFUSED'):
                problems.append(f'{name}: witness {row["witness"]}, {row["check"]}')
            if row['verdict'] in ('safe', 'unsafe') and expected in ('safe', 'unsafe') and row['verdict'] != expected:
                problems.append(f'{name}: korvel {row["verdict"]}, published {expected}')
            cells = [name[:-4], h['I'], h['L'], h['A'], row['verdict'], f'{row["seconds"]:.2f}', row['length'],
                     row['witness'], row['check'], expected or '-']
            print('| ' + ' | '.join(str(x) for x in cells) + ' |', flush=True)
    print(f'\n{counts["circuits"]} circuits, {counts["converted"]} converted; within {args.limit} s CPU korvel -s 1 '
          f'solved {counts["unsafe"] + counts["safe"]} ({counts["unsafe"]} REACH SUCCEEDED, {counts["safe"]} '
          f'REACH FAILED); {counts["accepted"]} of {counts["unsafe"]} "1" witnesses accepted by the simulator; '
          f'{counts["refused"]} reports of stopped runs refused, {counts["unrefused"]} not; '
          f'{len(problems)} problems')
    for p in problems:
        print('PROBLEM', p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
