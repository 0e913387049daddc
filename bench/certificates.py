#!/usr/bin/env python3
"""Certificates of korvel-aig --check on a folder of AIGER circuits.

Every circuit with a property (a bad-state property or an output, with
latches or without) is checked with `korvel-aig --check --time-limit
LIMIT --certificate FILE.aig`, its CPU time counted with korvel's runs and
the fixpoints, and every certificate it writes is checked by the tests'
own checker (tests/aiger/certificate_check), its CPU time counted too.

Printed: per engine that answered "0", how many answers, certificates
written and accepted, their sizes in AND gates (median and largest) and
the latches of their own (largest), the CPU seconds that writing them took
(the certificate's line on standard error, and for korvel's answers the
line of the fixpoint run for it) and that checking them took (median and
largest); then every "0" without an accepted certificate, and every
certificate written after a "1". The exit status is 1 when there is one.

    bench/certificates.py REALWORLD_DIR --korvel-aig BIN --korvel BIN --checker BIN
        [--limit 10] [--jobs 2] [--only a,b] [--tsv FILE]

REALWORLD_DIR is a folder with an aiger/ folder in it, or the folder of
circuits itself. --jobs runs that many circuits side by side (one a
processor).
"""

import argparse
import multiprocessing
import os
import re
import resource
import statistics
import subprocess
import sys
import tempfile


CERTIFICATE = re.compile(r'^korvel-aig: certificate: ([\d,]+) AND gates?, ([\d,]+) latch(?:es)?'
                         r'(?: \(([\d,]+) of its own\))? \(([\d.]+) s\)$', re.M)
FIXPOINT = re.compile(r'^korvel-aig: certificate: korvel\'s fixpoint .*\(([\d.]+) s\)$', re.M)
ANSWER = re.compile(r'^korvel-aig: answer: ([01]), from (.*)$', re.M)


def number(text):
    return int(text.replace(',', '')) if text else 0


def header(path):
    with open(path, 'rb') as f:
        fields = f.readline().split()
    names = ['M', 'I', 'L', 'O', 'A', 'B', 'C']
    return {n: int(v) for n, v in zip(names, fields[1:])}


def circuits(folder, only):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(('.aag', '.aig')) or (only and name[:-4] not in only):
            continue
        h = header(os.path.join(folder, name))
        if h.get('B', 0) or h.get('O', 0):
            yield name


def timed(command):
    """(CPU seconds of the process and the children it waited for, exit
    status, stdout, stderr)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run(command, capture_output=True, text=True, errors='replace')
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return seconds, out.returncode, out.stdout, out.stderr


def certify(job):
    args, folder, name = job
    source = os.path.join(folder, name)
    with tempfile.TemporaryDirectory() as work:
        certificate = os.path.join(work, 'certificate.aig')
        seconds, status, _, log = timed([args.korvel_aig, '--check', '--time-limit', str(args.limit), '--korvel',
                                         args.korvel, '--certificate', certificate, source])
        result = dict(name=name, seconds=seconds, status=status)
        answer = ANSWER.search(log)
        if status != 0 or answer is None:
            result['verdict'] = 'none'
            return result
        result['verdict'] = answer.group(1)
        result['engine'] = answer.group(2)
        result['written'] = os.path.exists(certificate)
        size = CERTIFICATE.search(log)
        if size:
            result['ands'], result['latches'] = number(size.group(1)), number(size.group(2))
            result['own_latches'] = number(size.group(3))
            fixpoint = FIXPOINT.search(log)
            result['write_seconds'] = float(size.group(4)) + (float(fixpoint.group(1)) if fixpoint else 0)
        if result['written']:
            check_seconds, check_status, verdict, error = timed([args.checker, source, certificate])
            result['check_seconds'] = check_seconds
            result['accepted'] = check_status == 0
            result['checker'] = (verdict + error).strip()
        return result


def spread(values, fmt):
    if not values:
        return ''
    return f'{fmt(statistics.median(values))} / {fmt(max(values))}'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('folder')
    parser.add_argument('--korvel-aig', required=True)
    parser.add_argument('--korvel', required=True)
    parser.add_argument('--checker', required=True)
    parser.add_argument('--limit', type=float, default=10)
    parser.add_argument('--jobs', type=int, default=2)
    parser.add_argument('--only', default='')
    parser.add_argument('--tsv')
    args = parser.parse_args()
    folder = args.folder
    if os.path.isdir(os.path.join(folder, 'aiger')):
        folder = os.path.join(folder, 'aiger')
    only = set(filter(None, args.only.split(',')))
    jobs = [(args, folder, name) for name in circuits(folder, only)]
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(certify, jobs, chunksize=1)

    safe = [r for r in results if r['verdict'] == '0']
    engines = sorted({r['engine'] for r in safe}, key=lambda e: -sum(r['engine'] == e for r in safe))
    print(f'{len(results)} circuits, --check --time-limit {args.limit:g}: {len(safe)} answered "0", '
          f'{sum(r["verdict"] == "1" for r in results)} "1", {sum(r["verdict"] == "none" for r in results)} none\n')
    print('| engine | "0" | written | accepted | AND gates (median / largest) | own latches (largest) '
          '| CPU s to write (median / largest) | CPU s to check (median / largest) |')
    print('|---|---:|---:|---:|---:|---:|---:|---:|')
    for engine in engines + ['all']:
        rows = [r for r in safe if engine in ('all', r['engine'])]
        written = [r for r in rows if r.get('written')]
        print(f'| {engine} | {len(rows)} | {len(written)} | {sum(r.get("accepted", False) for r in written)} '
              f'| {spread([r["ands"] for r in written if "ands" in r], lambda x: f"{x:,.0f}")} '
              f'| {max([r.get("own_latches", 0) for r in written], default=0):,} '
              f'| {spread([r["write_seconds"] for r in written if "write_seconds" in r], lambda x: f"{x:.2f}")} '
              f'| {spread([r["check_seconds"] for r in written], lambda x: f"{x:.2f}")} |')
    problems = [f'{r["name"]}: a "0" from {r["engine"]} without an accepted certificate: {r.get("checker", "none")}'
                for r in safe if not r.get('accepted')]
    problems += [f'{r["name"]}: a certificate after a "1"' for r in results if r['verdict'] == '1' and r['written']]
    for p in problems:
        print('FAIL', p)
    if args.tsv:
        keys = ['name', 'verdict', 'engine', 'seconds', 'ands', 'latches', 'own_latches', 'write_seconds',
                'check_seconds', 'accepted']
        with open(args.tsv, 'w') as f:
            f.write('\t'.join(keys) + '\n')
            for r in results:
                f.write('\t'.join(str(r.get(k, '')) for k in keys) + '\n')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
