#!/usr/bin/env python3
"""korvel-aig --check on generated circuits, against the three-command
pipeline (convert, korvel -s 1, --witness) and ABC.

The circuits: those of cross_check_abc.py (counters, an adder, random
circuits with constraints, open resets and two properties, pipelines,
planted equivalences and self-miters), bugs at every depth from 0 to 30
beside latches of noise, and safe token rings whose proof needs the ring
and not the noise beside it. Each is checked once as aag and, for the new
families, once more with --no-simplify, so that the simplification does
not answer everything.

Every answer must agree with the pipeline's witness and with ABC (reach,
bmc3): a "1" witness is replayed by aiger_sim.py and has as many steps as
bmc3's depth plus one; a "0" comes only where ABC proves the property
unreachable. Every stage must answer some circuits (the simplification,
the bounded search, korvel on an abstraction and on the circuit itself),
or the stages are not what the answers come from.

usage: check_against_pipeline.py KORVEL_AIG KORVEL ABC
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import aiger_gen  # noqa: E402
import aiger_sim  # noqa: E402
from cross_check_abc import cases as cross_check_cases, write_case  # noqa: E402

STAGES = ['the simplification', 'the bounded search', 'korvel on an abstraction', 'korvel on the circuit']


def cases():
    """(name, circuit, korvel-aig options, property for ABC or None, also
    without simplification)."""
    for name, circuit, options, which in cross_check_cases():
        yield name, circuit, options, which, False
    rng = aiger_gen.seeded(41)
    for depth in range(31):
        yield f'bug{depth}', aiger_gen.bug_at_depth(rng, depth, noise=rng.randrange(0, 6)), [], 0, True
    for k in range(12):
        ring = aiger_gen.token_ring(rng, length=rng.randrange(3, 7), noise=rng.randrange(2, 9))
        yield f'ring{k}', ring, [], 0, True


def run(command):
    out = subprocess.run(command, capture_output=True, text=True, timeout=120)
    return out.returncode, out.stdout, out.stderr


def pipeline(converter, korvel, source, options, work):
    problem = os.path.join(work, 'problem.txt')
    report = os.path.join(work, 'report.txt')
    status, _, err = run([converter, source, '-o', problem] + options)
    if status != 0:
        raise RuntimeError(f'conversion failed: {err.strip()}')
    status, out, err = run([korvel, '-s', '1', problem])
    if status != 0:
        raise RuntimeError(f'korvel failed: {err.strip()}')
    with open(report, 'w') as f:
        f.write(out)
    status, witness, err = run([converter, '--witness', report, source] + options)
    if status != 0:
        raise RuntimeError(f'--witness failed: {err.strip()}')
    return witness


def main():
    converter, korvel, abc = sys.argv[1:4]
    failures = []
    stages = {s: 0 for s in STAGES}
    answered = 0
    with tempfile.TemporaryDirectory() as work:
        for name, circuit, options, which, also_unsimplified in cases():
            base, expected = write_case(work, name, circuit, which, abc)
            variants = [options] + ([options + ['--no-simplify']] if also_unsimplified else [])
            for variant in variants:
                label = f'{name} {" ".join(variant)}'.strip()
                source = base + '.aag'
                try:
                    reference = pipeline(converter, korvel, source, variant, work)
                except (RuntimeError, subprocess.TimeoutExpired) as e:
                    failures.append(f'{label}: {e}')
                    continue
                status, witness, log = run([converter, '--check', '--korvel', korvel, source] + variant)
                said = re.search(r'^korvel-aig: answer: ([01]), from (.*)$', log, re.M)
                if status != 0 or said is None:
                    failures.append(f'{label}: --check gave no answer (status {status}):\n{log}')
                    continue
                answered += 1
                stages[said.group(2)] = stages.get(said.group(2), 0) + 1
                if witness.split('\n', 1)[0] != reference.split('\n', 1)[0]:
                    failures.append(f'{label}: --check says {witness[:1]}, the pipeline {reference[:1]}')
                    continue
                steps = len(witness.rstrip('\n').split('\n')) - 4
                if witness.startswith('1'):
                    ok, reason = aiger_sim.accepts(aiger_sim.read(source), witness)
                    if not ok:
                        failures.append(f'{label}: witness refused: {reason}\n{witness}')
                    if expected != ('reachable', steps - 1):
                        failures.append(f'{label}: ABC {expected}, a witness of {steps} steps')
                    if steps != len(reference.rstrip('\n').split('\n')) - 4:
                        failures.append(f'{label}: --check\'s witness and the pipeline\'s differ in length')
                elif expected[0] != 'unreachable' or witness != reference:
                    failures.append(f'{label}: "0" from --check, ABC {expected}, the pipeline {reference!r}')
    for stage in STAGES:
        if stages.get(stage, 0) == 0:
            failures.append(f'no circuit answered by {stage}')
    for failure in failures:
        print('FAIL', failure)
    print(f'{answered} answers of --check agree with the pipeline and ABC; by stage: '
          + ', '.join(f'{s} {n}' for s, n in stages.items()) + f'; {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
