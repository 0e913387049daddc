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

Every circuit is checked with all engines, and again with IC3 alone,
k-induction alone (its base from the bounded search) and the bounded
search with korvel alone, so that each engine's answers are checked, not
only those of the engine that answers first. All engines must answer;
an engine alone may run out of its limit. Every answer must agree with
the pipeline's witness and with ABC (reach, bmc3): a "1" witness is
replayed by aiger_sim.py and has as many steps as bmc3's depth plus one
(at least as many from IC3, whose counterexamples need not be the
shortest); a "0" comes only where ABC proves the property unreachable.
Every engine must answer some circuits (the simplification, the bounded
search, k-induction, IC3, korvel on an abstraction and on the circuit
itself), or the engines are not what the answers come from.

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

STAGES = ['the simplification', 'the bounded search', 'k-induction', 'IC3', 'korvel on an abstraction',
          'korvel on the circuit']
# All engines, then some alone; a limit keeps the unrollings of safe
# circuits short.
ENGINES = [[], ['--engines', 'ic3'], ['--engines', 'induction'], ['--engines', 'search,abstraction,korvel']]
LIMIT = ['--time-limit', '10']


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
                for engines in ENGINES:
                    check = f'{label} {" ".join(engines)}'.strip()
                    status, witness, log = run([converter, '--check', '--korvel', korvel, source] + variant + engines
                                               + LIMIT)
                    said = re.search(r'^korvel-aig: answer: ([01]), from (.*)$', log, re.M)
                    if engines and status == 2 and said is None:
                        continue
                    if status != 0 or said is None:
                        failures.append(f'{check}: --check gave no answer (status {status}):\n{log}')
                        continue
                    answered += 1
                    stages[said.group(2)] = stages.get(said.group(2), 0) + 1
                    if witness.split('\n', 1)[0] != reference.split('\n', 1)[0]:
                        failures.append(f'{check}: --check says {witness[:1]}, the pipeline {reference[:1]}')
                        continue
                    steps = len(witness.rstrip('\n').split('\n')) - 4
                    if witness.startswith('1'):
                        ok, reason = aiger_sim.accepts(aiger_sim.read(source), witness)
                        if not ok:
                            failures.append(f'{check}: witness refused: {reason}\n{witness}')
                        shortest = len(reference.rstrip('\n').split('\n')) - 4
                        if expected[0] != 'reachable' or expected[1] + 1 != shortest:
                            failures.append(f'{check}: ABC {expected}, the pipeline\'s path {shortest} steps')
                        if steps < shortest or (steps != shortest and said.group(2) != 'IC3'):
                            failures.append(f'{check}: a witness of {steps} steps, the shortest has {shortest}')
                    elif expected[0] != 'unreachable' or witness != reference:
                        failures.append(f'{check}: "0" from --check, ABC {expected}, the pipeline {reference!r}')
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
