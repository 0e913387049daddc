#!/usr/bin/env python3
"""Times korvel (after korvel-aig) next to ABC's `reach` on larger generated
circuits; not part of the test suite. Prints a Markdown table.

usage: time_against_abc.py KORVEL_AIG KORVEL ABC [TIMEOUT_SECONDS]
"""

import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import aiger_gen  # noqa: E402


def circuits():
    for bits in (8, 12, 16):
        yield f'counter{bits} with enable, to 2^{bits}-1', aiger_gen.counter(bits, 1 << bits, (1 << bits) - 1, True)
    yield 'counter12 mod 3000, to 3500 (unreachable)', aiger_gen.counter(12, 3000, 3500, True)
    for bits in (16, 32, 64):
        yield f'adder{bits} into latches', aiger_gen.adder(bits)
    rng = aiger_gen.seeded(1515)
    for latches in (16, 24):
        yield f'pipeline of {latches} latches', aiger_gen.random_pipeline(rng, 2, latches)
    for latches in (12, 16):
        yield f'random, {latches} latches, 200 gates', aiger_gen.random_circuit(rng, 3, latches, 200, open_resets=False)


def timed(command, timeout):
    start = time.monotonic()
    try:
        out = subprocess.run(command, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, None
    return time.monotonic() - start, out.stdout


def main():
    converter, korvel, abc = sys.argv[1:4]
    timeout = float(sys.argv[4]) if len(sys.argv) > 4 else 300
    print('| circuit | latches | AND gates | named gates | korvel verdict | depth | korvel-aig + korvel (s) '
          '| ABC reach (s) | ABC verdict |')
    print('|---|---|---|---|---|---|---|---|---|')
    with tempfile.TemporaryDirectory() as work:
        for name, c in circuits():
            aig = os.path.join(work, 'c.aig')
            with open(aig, 'wb') as f:
                f.write(c.aig())
            with open(aig + '.abc.aig', 'wb') as f:
                f.write(c.for_abc(0).aig())
            problem = aig + '.txt'
            start = time.monotonic()
            subprocess.run([converter, aig, '-o', problem], check=True)
            with open(problem) as f:
                named = re.search(r'and (\d+) named AND gate', f.read()).group(1)
            solve_time, text = timed([korvel, '-s', '0', problem], timeout)
            if solve_time is None:
                verdict, depth, k_time = 'timeout', '', f'>{timeout:g}'
            else:
                k_time = f'{time.monotonic() - start:.2f}'
                verdict = 'reached' if 'REACH SUCCEEDED' in text else 'unreachable'
                rows = re.findall(r'^ *\d+        [01]+$', text.split('validation')[-1], re.M) if verdict == 'reached' else []
                depth = str(len(rows) - 1) if rows else ''
            abc_time, abc_out = timed([abc, '-c', f'read {aig}.abc.aig; reach -F 1000000 -B 10000000'], timeout)
            if abc_time is None:
                a_time, a_verdict = f'>{timeout:g}', 'timeout'
            else:
                a_time = f'{abc_time:.2f}'
                a_verdict = ('unreachable' if 'proved unreachable' in abc_out
                             else 'reached' if 'asserted' in abc_out else 'undecided')
            numbered = c.numbered()
            print(f'| {name} | {len(numbered["latches"])} | {len(numbered["gates"])} | {named} | {verdict} | {depth} '
                  f'| {k_time} | {a_time} | {a_verdict} |', flush=True)


if __name__ == '__main__':
    main()
