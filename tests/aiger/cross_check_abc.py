#!/usr/bin/env python3
"""Generated circuits, converted by korvel-aig and solved by korvel, against
ABC: `reach` for the verdict, `bmc3` for the depth of the shortest
counterexample, which must be korvel's path length.

Every circuit is written in both forms (the ASCII one with its AND gates
shuffled) and converted from each, simplified over the cone of influence
and ordered by a rehearsal of korvel's fixpoint (in the binary form with
sifting from the start, since these circuits are small enough to keep the
static order otherwise); the binary form is converted once more with
--no-simplify, the cone as it stands, with --no-cone, the whole circuit,
and with --no-reorder, the static order. Circuits with planted
equivalences (copied latches, gates built twice, self-miters) give the
simplification work, and the run fails if it finds too little of it. The
seeds are fixed.

usage: cross_check_abc.py KORVEL_AIG KORVEL ABC
"""

import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import aiger_gen  # noqa: E402

BMC_FRAMES = 40
# Sifting from the start, whatever the work the static order would need.
SIFTED = ['--rehearsal-plain-work', '0']


def korvel_answer(korvel, problem):
    # A small node table to start with: the package grows it when needed,
    # and starting a large one dominates runs this small.
    out = subprocess.run([korvel, '-n', '10000', '-c', '1000', problem], capture_output=True, text=True, timeout=120)
    if out.returncode != 0:
        raise RuntimeError(f'korvel failed on {problem}: {out.stderr}')
    text = out.stdout
    if 'Internal Error' in text:
        raise RuntimeError(f'korvel rejected its own path on {problem}')
    if text.endswith('REACH FAILED\n'):
        return ('unreachable', None)
    assert text.endswith('REACH SUCCEEDED\n'), text[-200:]
    rows = text.split('-              validation                      -\n')[1].split('\n\n')[0]
    states = re.findall(r'^ *\d+        [01]*$', rows, re.M)
    return ('reachable', len(states) - 1)


def abc_answer(abc, aig, constraints):
    fold = 'fold; ' if constraints else ''
    script = f'read {aig}; {fold}reach; read {aig}; {fold}bmc3 -F {BMC_FRAMES}'
    out = subprocess.run([abc, '-c', script], capture_output=True, text=True, timeout=120).stdout
    if 'proved unreachable' in out and 'was asserted' not in out:
        return ('unreachable', None)
    frame = re.search(r'was asserted in frame (\d+)', out)
    if 'was asserted' in out and frame:
        return ('reachable', int(frame.group(1)))
    raise RuntimeError(f'unexpected ABC output for {aig}:\n{out}')


def convert(converter, source, problem, options):
    out = subprocess.run([converter, source, '-o', problem] + options, capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError(f'korvel-aig failed on {source}: {out.stderr}')


def merges(problem):
    """Signals that the simplification merged or made constant, from the
    written problem's comment."""
    with open(problem) as f:
        text = f.read()
    counted = re.findall(r'^;   (?:latches|AND gates) (?:merged into an equivalent signal|that (?:never leave|are constant)[^:]*):\s+(\d+)$',
                         text, re.M)
    return sum(int(n) for n in counted)


def cases():
    """(name, circuit, korvel-aig options, property index for ABC or None
    for all of them)."""
    for bits, modulus, target in [(3, 8, 5), (3, 6, 5), (3, 6, 6), (4, 16, 15), (4, 11, 12), (5, 32, 20)]:
        for enable in (False, True):
            name = f'counter{bits}_mod{modulus}_to{target}' + ('_enable' if enable else '')
            yield name, aiger_gen.counter(bits, modulus, target, enable), [], 0
    yield 'adder4', aiger_gen.adder(4), [], 0
    rng = aiger_gen.seeded(15)
    for k in range(60):
        constraint = k % 5 == 4
        bads = 2 if k % 7 == 3 else 1
        c = aiger_gen.random_circuit(rng, inputs=rng.randrange(0, 4), latches=rng.randrange(1, 7),
                                     gates=rng.randrange(2, 30), constraint=constraint, bads=bads)
        if k % 6 == 5:
            c.outputs, c.bad = c.bad, []  # an older file: the outputs are the properties
        if bads == 2:
            yield f'random{k}_any', c, ['-p', 'any'], None
            yield f'random{k}_second', c, ['-p', '1'], 1
        else:
            yield f'random{k}', c, [], 0

    for k in range(30):
        c = aiger_gen.random_pipeline(rng, inputs=rng.randrange(0, 3), latches=rng.randrange(2, 7),
                                      open_resets=k % 3 == 2)
        if k % 4 == 3:
            c.constraints = [c.inputs and 2 * c.inputs[0] + 1 or aiger_gen.TRUE]
        yield f'pipeline{k}', c, [], 0

    # Planted equivalences and self-miters, for the simplification.
    for k in range(30):
        c = aiger_gen.planted_circuit(rng, inputs=rng.randrange(0, 4), latches=rng.randrange(2, 8),
                                      gates=rng.randrange(4, 30), constraint=k % 5 == 4)
        yield f'planted{k}', c, [], 0
    for k in range(10):
        c = aiger_gen.self_miter(rng, inputs=rng.randrange(1, 4), latches=rng.randrange(2, 6),
                                 gates=rng.randrange(4, 20))
        yield f'miter{k}', c, [], 0


def write_case(work, name, circuit, which, abc):
    """Writes the circuit in both forms (base.aag, its gates shuffled, and
    base.aig) and ABC's copy; returns base and ABC's answer."""
    base = os.path.join(work, name)
    with open(base + '.abc.aig', 'wb') as f:
        f.write(circuit.for_abc(which).aig())
    expected = abc_answer(abc, base + '.abc.aig', bool(circuit.constraints))
    forms = {'aag': circuit.aag(aiger_gen.seeded(len(name))), 'aig': circuit.aig()}
    for form, data in forms.items():
        with open(f'{base}.{form}', 'wb') as f:
            f.write(data)
    return base, expected


def main():
    converter, korvel, abc = sys.argv[1:4]
    agreed = 0
    merged = 0
    verdicts = {'reachable': 0, 'unreachable': 0}
    depths = {}
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, circuit, options, which in cases():
            base, expected = write_case(work, name, circuit, which, abc)
            for form, extra in (('aag', []), ('aig', SIFTED), ('aig', ['--no-simplify']), ('aig', ['--no-cone']),
                                ('aig', ['--no-reorder'])):
                source = f'{base}.{form}'
                convert(converter, source, source + '.txt', options + extra)
                got = korvel_answer(korvel, source + '.txt')
                if extra in ([], SIFTED):
                    merged += merges(source + '.txt')
                form += ' ' + ' '.join(extra)
                if got == expected:
                    agreed += 1
                    verdicts[got[0]] += 1
                    if got[1] is not None:
                        depths[got[1]] = depths.get(got[1], 0) + 1
                else:
                    failures.append(f'{name}.{form}: ABC {expected}, korvel {got}')
    for failure in failures:
        print('DISAGREE', failure)
    print(f'{agreed} conversions agree with ABC ({verdicts["reachable"]} reachable, '
          f'{verdicts["unreachable"]} unreachable); {len(failures)} disagree')
    print('shortest depths (depth: conversions): ' + ', '.join(f'{d}: {n}' for d, n in sorted(depths.items())))
    print(f'{merged} signals merged or made constant by the simplification')
    # The planted equivalences must have been found, or the simplified
    # conversions were the plain ones and proved nothing.
    if merged < 200:
        print('too few signals merged: the simplification found almost nothing')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
