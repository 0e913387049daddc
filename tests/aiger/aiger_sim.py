#!/usr/bin/env python3
"""An AIGER 1.9 simulator that replays witnesses, written for the tests and
independent of korvel-aig.

It reads both forms (aag, and aig with its delta-encoded AND gates), the
header's M I L O A B C J F, latch resets (0, 1, or the latch's own literal
for a latch whose first value the witness gives), outputs, bad-state
properties and invariant constraints (justice and fairness are read past).

A witness is "1", the properties ("b0", "b2b5"), the latches' first values,
one line of input values per step, and "."; it is accepted when each
property it names holds at its last step, every constraint holds at every
step, and the first values agree with every latch's reset. Properties are
the outputs in a file without bad-state properties. A "0" witness says no
bad state is reachable, which a simulator cannot check: only its form is.

    aiger_sim.py FILE WITNESS      (WITNESS may be - for standard input)

exits 0 when the witness is accepted, 1 with the reason otherwise.
"""

import sys


class Aiger:
    def __init__(self):
        self.max_var = 0
        self.inputs = []       # literals
        self.latches = []      # (literal, next, reset)
        self.outputs = []
        self.bad = []
        self.constraints = []
        self.gates = {}        # variable -> (rhs0, rhs1)
        self.order = []        # gate variables, each after the gates it reads

    def properties(self):
        return self.bad if self.bad else self.outputs


def _decode(data, pos):
    value, shift = 0, 0
    while True:
        if pos >= len(data):
            raise ValueError('the binary AND section ends early')
        byte = data[pos]
        pos += 1
        value |= (byte & 0x7f) << shift
        if byte < 0x80:
            return value, pos
        shift += 7


def parse(data):
    """An Aiger from the bytes of a file in either form."""
    end = data.index(b'\n')
    fields = data[:end].split()
    magic, numbers = fields[0], [int(x) for x in fields[1:]]
    if magic not in (b'aag', b'aig') or not 5 <= len(numbers) <= 9:
        raise ValueError('not an AIGER header')
    M, I, L, O, A, B, C, J, F = numbers + [0] * (9 - len(numbers))
    binary = magic == b'aig'
    pos = end + 1

    def line():
        nonlocal pos
        stop = data.index(b'\n', pos)
        words = [int(x) for x in data[pos:stop].split()]
        pos = stop + 1
        return words

    a = Aiger()
    a.max_var = M
    a.inputs = [2 * (k + 1) for k in range(I)] if binary else [line()[0] for _ in range(I)]
    for k in range(L):
        words = line()
        if binary:
            words = [2 * (I + k + 1)] + words
        reset = words[2] if len(words) > 2 else 0
        a.latches.append((words[0], words[1], reset))
    a.outputs = [line()[0] for _ in range(O)]
    a.bad = [line()[0] for _ in range(B)]
    a.constraints = [line()[0] for _ in range(C)]
    sizes = [line()[0] for _ in range(J)]
    for _ in range(sum(sizes) + F):
        line()
    if binary:
        for k in range(A):
            lhs = 2 * (I + L + k + 1)
            d0, pos = _decode(data, pos)
            d1, pos = _decode(data, pos)
            a.gates[lhs >> 1] = (lhs - d0, lhs - d0 - d1)
        a.order = sorted(a.gates)
    else:
        for _ in range(A):
            lhs, r0, r1 = line()
            a.gates[lhs >> 1] = (r0, r1)
        a.order = _gate_order(a.gates)
    return a


def _gate_order(gates):
    """The ASCII form lists gates in any order: depth first, without
    recursion, so that long chains do not exhaust Python's stack."""
    order, done = [], set()
    for root in gates:
        stack = [root]
        while stack:
            var = stack[-1]
            if var in done:
                stack.pop()
                continue
            pending = [r >> 1 for r in gates[var] if r >> 1 in gates and r >> 1 not in done]
            if pending:
                stack.extend(pending)
            else:
                done.add(var)
                order.append(var)
                stack.pop()
    return order


def read(path):
    with open(path, 'rb') as f:
        return parse(f.read())


class Step:
    """The values of every variable in one step."""

    def __init__(self, a, inputs, latches):
        self.values = [False] * (a.max_var + 1)
        for lit, value in zip(a.inputs, inputs):
            self.values[lit >> 1] = value
        for (lit, _, _), value in zip(a.latches, latches):
            self.values[lit >> 1] = value
        for var in a.order:
            r0, r1 = a.gates[var]
            self.values[var] = self(r0) and self(r1)

    def __call__(self, lit):
        return self.values[lit >> 1] != bool(lit & 1)


class Rejected(Exception):
    pass


def _bits(text, count, what):
    if len(text) != count or set(text) - set('01'):
        raise Rejected(f'{what}: expected {count} digits 0 or 1, got "{text}"')
    return [c == '1' for c in text]


def _properties(a, text):
    if not text.startswith('b') or not all(p.isdigit() for p in text[1:].split('b')):
        raise Rejected(f'property line "{text}": expected b<N>, or several')
    chosen = [int(p) for p in text[1:].split('b')]
    for p in chosen:
        if p >= len(a.properties()):
            raise Rejected(f'property {p} does not exist: the file has {len(a.properties())}')
    return chosen


def check(a, witness):
    """Raises Rejected with the reason unless the witness text is accepted."""
    lines = witness.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    if len(lines) < 3 or lines[-1] != '.':
        raise Rejected('a witness is a status line, a property line, ... and a final "."')
    status, chosen = lines[0], _properties(a, lines[1])
    if status == '0':
        if len(lines) != 3:
            raise Rejected('a "0" witness has no lines between its properties and "."')
        return
    if status != '1':
        raise Rejected(f'status line "{status}": expected 1 or 0')
    if len(lines) < 5:
        raise Rejected('a "1" witness needs the first latch values and at least one step of inputs')
    latches = _bits(lines[2], len(a.latches), 'first latch values')
    for k, ((lit, _, reset), value) in enumerate(zip(a.latches, latches)):
        if reset != lit and value != bool(reset):
            raise Rejected(f'latch {k} starts at {int(value)}, its reset value is {reset}')
    steps = lines[3:-1]
    for t, text in enumerate(steps):
        now = Step(a, _bits(text, len(a.inputs), f'inputs of step {t}'), latches)
        for c, lit in enumerate(a.constraints):
            if not now(lit):
                raise Rejected(f'constraint {c} fails at step {t}')
        latches = [now(nxt) for _, nxt, _ in a.latches]
    for p in chosen:
        if not now(a.properties()[p]):
            raise Rejected(f'property {p} does not hold at the last step, {len(steps) - 1}')


def accepts(a, witness):
    """(accepted, reason)."""
    try:
        check(a, witness)
        return True, 'accepted'
    except Rejected as e:
        return False, str(e)


def main():
    if len(sys.argv) != 3:
        print('usage: aiger_sim.py FILE WITNESS', file=sys.stderr)
        return 2
    a = read(sys.argv[1])
    if sys.argv[2] == '-':
        witness = sys.stdin.read()
    else:
        with open(sys.argv[2]) as f:
            witness = f.read()
    ok, reason = accepts(a, witness)
    print(reason)
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
