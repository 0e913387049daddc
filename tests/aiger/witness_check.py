#!/usr/bin/env python3
"""Witnesses of korvel-aig on generated circuits, replayed by an independent
simulator (aiger_sim.py) and measured against ABC.

The circuits are those of cross_check_abc.py: counters, an adder, random
circuits with constraints, latches from an open reset and two properties
(checked one at a time and as -p any), older files whose outputs are the
properties, pipelines, and circuits with planted equivalences that the
simplification merges. Each is converted in both forms, with the
simplification and without, once over the whole circuit, and solved by
korvel with -s 1 (once without, to its fixpoint); then --witness answers the
report. Every "1" witness must come from REACH SUCCEEDED, be accepted by the
simulator, and have as many steps as ABC's bmc3 depth plus one; every "0"
must come from REACH FAILED where ABC proves the property unreachable.

The simulator must not accept everything: a witness cut one step short is
rejected (the path is a shortest one), so is one whose first value of an
initialised latch is flipped, and over the run some witnesses with one input
of their last step flipped must be rejected too.

usage: witness_check.py KORVEL_AIG KORVEL ABC
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import aiger_sim  # noqa: E402
from cross_check_abc import cases, write_case  # noqa: E402

# (form, korvel-aig options, korvel options); the second sifts the order
# from the start
VARIANTS = [
    ('aag', [], ['-s', '1']),
    ('aig', ['--rehearsal-plain-work', '0'], ['-s', '1']),
    ('aag', ['--no-simplify'], ['-s', '1']),
    ('aig', ['--no-simplify'], []),
    ('aig', ['--no-cone'], ['-s', '1']),
]


def run(command, **kwargs):
    out = subprocess.run(command, capture_output=True, text=True, timeout=60, **kwargs)
    if out.returncode != 0:
        raise RuntimeError(f'{" ".join(command)} failed: {out.stderr.strip()}')
    return out.stdout


class Tally:
    def __init__(self):
        self.failures = []
        self.accepted = 0
        self.unreachable = 0
        self.flips = 0
        self.flips_rejected = 0

    def fail(self, name, message):
        self.failures.append(f'{name}: {message}')


def with_line(lines, k, text):
    return '\n'.join(lines[:k] + [text] + lines[k + 1:]) + '\n'


def check_reached(name, source, witness, expected, tally):
    circuit = aiger_sim.read(source)
    ok, reason = aiger_sim.accepts(circuit, witness)
    if not ok:
        return tally.fail(name, f'witness rejected: {reason}\n{witness}')
    tally.accepted += 1
    lines = witness.rstrip('\n').split('\n')
    steps = lines[3:-1]
    if expected != ('reachable', len(steps) - 1):
        tally.fail(name, f'ABC {expected}, witness of {len(steps)} steps')
    if len(steps) > 1 and aiger_sim.accepts(circuit, '\n'.join(lines[:-2] + ['.']) + '\n')[0]:
        tally.fail(name, 'the witness without its last step is accepted: not a shortest path, or a lax simulator')
    initialised = [k for k, (lit, _, reset) in enumerate(circuit.latches) if reset != lit]
    if initialised:
        k = initialised[0]
        first = lines[2]
        flipped = first[:k] + '10'[int(first[k])] + first[k + 1:]
        if aiger_sim.accepts(circuit, with_line(lines, 2, flipped))[0]:
            tally.fail(name, f'a witness that starts latch {k} off its reset is accepted')
    last = steps[-1]
    for k in range(len(last)):
        tally.flips += 1
        flipped = last[:k] + '10'[int(last[k])] + last[k + 1:]
        tally.flips_rejected += not aiger_sim.accepts(circuit, with_line(lines, len(lines) - 2, flipped))[0]


def check_variant(name, source, options, korvel_options, expected, properties, tools, work, tally):
    converter, korvel = tools
    problem = os.path.join(work, 'problem.txt')
    report = os.path.join(work, 'report.txt')
    run([converter, source, '-o', problem] + options)
    with open(report, 'w') as f:
        f.write(run([korvel, '-n', '10000', '-c', '1000'] + korvel_options + [problem]))
    with open(report) as f:
        verdict = f.read().rstrip('\n').split('\n')[-1]
    witness = run([converter, '--witness', report, source] + options)
    if witness.startswith('1\n'):
        if verdict != 'REACH SUCCEEDED':
            return tally.fail(name, f'a "1" witness from {verdict}')
        check_reached(name, source, witness, expected, tally)
    elif witness == f'0\n{properties}\n.\n':
        tally.unreachable += 1
        if verdict != 'REACH FAILED' or expected[0] != 'unreachable':
            tally.fail(name, f'a "0" witness from {verdict}, ABC {expected}')
        ok, reason = aiger_sim.accepts(aiger_sim.read(source), witness)
        if not ok:
            tally.fail(name, f'"0" witness refused: {reason}')
    else:
        tally.fail(name, f'unexpected witness:\n{witness}')


def main():
    converter, korvel, abc = sys.argv[1:4]
    tally = Tally()
    with tempfile.TemporaryDirectory() as work:
        for name, circuit, options, which in cases():
            base, expected = write_case(work, name, circuit, which, abc)
            count = len(circuit.bad or circuit.outputs)
            properties = ''.join(f'b{p}' for p in range(count)) if which is None else f'b{which}'
            for form, extra, korvel_options in VARIANTS:
                label = f'{name}.{form} {" ".join(options + extra + korvel_options)}'
                try:
                    check_variant(label, f'{base}.{form}', options + extra, korvel_options, expected, properties,
                                  (converter, korvel), work, tally)
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    tally.fail(label, str(e))
    if tally.flips_rejected == 0:
        tally.fail('the simulator', f'none of {tally.flips} witnesses with a flipped last input is rejected')
    for failure in tally.failures:
        print('FAIL', failure)
    print(f'{tally.accepted} "1" witnesses accepted with ABC\'s depth, {tally.unreachable} "0" witnesses of '
          f'unreachable properties; {tally.flips_rejected} of {tally.flips} last-step input flips rejected; '
          f'{len(tally.failures)} failures')
    return 1 if tally.failures else 0


if __name__ == '__main__':
    sys.exit(main())
