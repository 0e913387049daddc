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

Every check asks for a certificate (--certificate, aag and aig in turn):
each "0" must come with one that the tests' own checker accepts, and that
it refuses once a latch's reset is changed or, in a circuit without
constraints, a latch's next-state function negated; a "1" or no answer
writes none.

usage: check_against_pipeline.py KORVEL_AIG KORVEL ABC CERTIFICATE_CHECK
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


def property_option(options):
    """The -p of korvel-aig's options, for the checker."""
    return options[options.index('-p'):options.index('-p') + 2] if '-p' in options else []


def spoilt(certificate, how):
    """An ASCII certificate with its first latch's reset changed, or its
    next-state function negated; None where it has no latch."""
    lines = certificate.split('\n')
    header = lines[0].split()
    inputs, latches = int(header[2]), int(header[3])
    if latches == 0:
        return None
    fields = lines[1 + inputs].split()
    if how == 'reset':
        reset = fields[2] if len(fields) > 2 else '0'
        fields[2:] = ['1' if reset == '0' else '0']
    else:
        fields[1] = str(int(fields[1]) ^ 1)
    lines[1 + inputs] = ' '.join(fields)
    return '\n'.join(lines)


def check_certificate(checker, source, certificate, options, work):
    """Failures of a "0"'s certificate: refused, or accepted when spoilt."""
    problems = []
    status, out, err = run([checker] + property_option(options) + [source, certificate])
    if status != 0:
        return [f'certificate not accepted (status {status}): {out.strip()} {err.strip()}']
    if not certificate.endswith('.aag'):
        return problems
    with open(certificate) as f:
        text = f.read()
    constrained = len(text.split('\n', 1)[0].split()) > 7 and text.split('\n', 1)[0].split()[7] != '0'
    for how, refused_by in [('reset', 'reset'), ('next', 'transition')]:
        broken = spoilt(text, how)
        if broken is None or (how == 'next' and constrained):
            continue
        path = os.path.join(work, 'spoilt.aag')
        with open(path, 'w') as f:
            f.write(broken)
        status, out, _ = run([checker] + property_option(options) + [source, path])
        if status != 1 or not out.startswith(f'certificate refused: {refused_by}:'):
            problems.append(f'a certificate with its {how} spoilt is not refused by {refused_by}: {out.strip()}')
    return problems


def main():
    converter, korvel, abc, checker = sys.argv[1:5]
    failures = []
    stages = {s: 0 for s in STAGES}
    answered = 0
    certified = 0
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
                    certificate = os.path.join(work, 'certificate.' + ('aig' if answered % 2 else 'aag'))
                    if os.path.exists(certificate):
                        os.remove(certificate)
                    status, witness, log = run([converter, '--check', '--korvel', korvel, source] + variant + engines
                                               + LIMIT + ['--certificate', certificate])
                    said = re.search(r'^korvel-aig: answer: ([01]), from (.*)$', log, re.M)
                    if (status != 0 or witness.startswith('1')) and os.path.exists(certificate):
                        failures.append(f'{check}: a certificate without a "0"')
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
                    elif not os.path.exists(certificate):
                        failures.append(f'{check}: a "0" without a certificate:\n{log}')
                    else:
                        certified += 1
                        failures += [f'{check}: {p}' for p in check_certificate(checker, source, certificate, variant,
                                                                                work)]
    for stage in STAGES:
        if stages.get(stage, 0) == 0:
            failures.append(f'no circuit answered by {stage}')
    for failure in failures:
        print('FAIL', failure)
    print(f'{answered} answers of --check agree with the pipeline and ABC; by stage: '
          + ', '.join(f'{s} {n}' for s, n in stages.items()) + f'; {certified} certificates accepted; '
          + f'{len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
