"""Small sequential circuits as and-inverter graphs, written as AIGER files.

A literal here is 2 * node + negation, node 0 the constant false. Nodes are
numbered in creation order; the writers renumber them the way the file
forms want (inputs, then latches, then AND gates, each gate after its
inputs), so a circuit may create its parts in any order.
"""

import random

FALSE, TRUE = 0, 1


def neg(lit):
    return lit ^ 1


class Circuit:
    def __init__(self):
        self.kinds = [None]          # per node: 'input', 'latch' or 'and'
        self.fanins = [None]         # per AND node: (a, b)
        self.latches = []            # nodes, in latch order
        self.next = {}               # latch node -> literal
        self.reset = {}              # latch node -> 0, 1 or None (left open)
        self.inputs = []
        self.bad = []
        self.constraints = []
        self.outputs = []
        self.names = {}              # ('i' | 'l' | 'b' ..., index) -> name

    def _node(self, kind, fanins=None):
        self.kinds.append(kind)
        self.fanins.append(fanins)
        return 2 * (len(self.kinds) - 1)

    def input(self):
        lit = self._node('input')
        self.inputs.append(lit >> 1)
        return lit

    def latch(self, reset=0):
        lit = self._node('latch')
        self.latches.append(lit >> 1)
        self.reset[lit >> 1] = reset
        self.next[lit >> 1] = FALSE
        return lit

    def set_next(self, latch_lit, lit):
        self.next[latch_lit >> 1] = lit

    def and_(self, a, b):
        return self._node('and', (a, b))

    def or_(self, a, b):
        return neg(self.and_(neg(a), neg(b)))

    def xor(self, a, b):
        return self.and_(neg(self.and_(a, b)), neg(self.and_(neg(a), neg(b))))

    def mux(self, s, t, e):
        return self.or_(self.and_(s, t), self.and_(neg(s), e))

    def equals(self, bits, value):
        lit = TRUE
        for k, bit in enumerate(bits):
            lit = self.and_(lit, bit if value >> k & 1 else neg(bit))
        return lit

    # --- numbering -------------------------------------------------------

    def _order(self):
        """Node -> file variable: inputs, latches, then ANDs in an order
        where every gate follows its inputs."""
        var = {0: 0}
        for n in self.inputs:
            var[n] = len(var)
        for n in self.latches:
            var[n] = len(var)
        for n, kind in enumerate(self.kinds):
            if kind == 'and':  # creation order is topological
                var[n] = len(var)
        return var

    def numbered(self):
        var = self._order()

        def lit(x):
            return 2 * var[x >> 1] + (x & 1)

        gates = []
        for n, kind in enumerate(self.kinds):
            if kind == 'and':
                a, b = self.fanins[n]
                gates.append((2 * var[n], lit(a), lit(b)))
        latches = []
        for n in self.latches:
            reset = self.reset[n]
            latches.append((2 * var[n], lit(self.next[n]), 2 * var[n] if reset is None else reset))
        return dict(M=len(var) - 1, inputs=[2 * var[n] for n in self.inputs], latches=latches,
                    outputs=[lit(x) for x in self.outputs], bad=[lit(x) for x in self.bad],
                    constraints=[lit(x) for x in self.constraints], gates=gates)

    def _symbols(self):
        return ''.join(f'{kind}{index} {name}\n' for (kind, index), name in sorted(self.names.items()))

    def aag(self, rng=None):
        """The ASCII form; with rng the AND gates are listed shuffled."""
        c = self.numbered()
        gates = list(c['gates'])
        if rng is not None:
            rng.shuffle(gates)
        lines = [self._header('aag', c)]
        lines += [f'{i}' for i in c['inputs']]
        lines += [f'{l} {n} {r}' for l, n, r in c['latches']]
        lines += [f'{x}' for x in c['outputs'] + c['bad'] + c['constraints']]
        lines += [f'{l} {a} {b}' for l, a, b in gates]
        return ('\n'.join(lines) + '\n' + self._symbols() + 'c\ngenerated\n').encode()

    def aig(self):
        c = self.numbered()
        text = self._header('aig', c) + '\n'
        text += ''.join(f'{n} {r}\n' for _, n, r in c['latches'])
        text += ''.join(f'{x}\n' for x in c['outputs'] + c['bad'] + c['constraints'])
        body = bytearray()
        for lhs, a, b in c['gates']:
            a, b = max(a, b), min(a, b)
            body += encode(lhs - a) + encode(a - b)
        return text.encode() + bytes(body) + self._symbols().encode()

    def _header(self, magic, c):
        fields = [c['M'], len(c['inputs']), len(c['latches']), len(c['outputs']), len(c['gates'])]
        if c['bad'] or c['constraints']:
            fields += [len(c['bad']), len(c['constraints'])]
        return magic + ' ' + ' '.join(map(str, fields))

    # --- a copy that ABC reads the same way ------------------------------

    def for_abc(self, which=None):
        """The same behaviour with one bad-state output, no open latch
        resets and the constraints kept (fold them in ABC).

        ABC starts a latch with an open reset at 0. Such a latch becomes a
        latch from 0 that holds the later values, read through a multiplexer
        that gives a fresh input's value in the first step only. Several bad
        properties become their disjunction, or the one chosen by `which`."""
        out = Circuit()
        lits = {0: FALSE}

        def m(x):
            return lits[x >> 1] ^ (x & 1)

        started = None
        if any(r is None for r in self.reset.values()):
            started = out.latch(0)
            out.set_next(started, TRUE)
        stored = {}
        for n, kind in enumerate(self.kinds):
            if n == 0:
                continue
            if kind == 'input':
                lits[n] = out.input()
            elif kind == 'latch':
                reset = self.reset[n]
                if reset is None:
                    stored[n] = out.latch(0)
                    lits[n] = out.mux(started, stored[n], out.input())
                else:
                    stored[n] = lits[n] = out.latch(reset)
            else:
                a, b = self.fanins[n]
                lits[n] = out.and_(m(a), m(b))
        for n in self.latches:
            out.set_next(stored[n], m(self.next[n]))
        bad = [m(x) for x in (self.bad or self.outputs)]
        if which is not None:
            bad = [bad[which]]
        # ABC drops latches that no property reads, and its reach and bmc3
        # refuse a circuit left without any: a latch that stays 0 keeps one.
        keep = out.latch(0)
        out.set_next(keep, keep)
        any_bad = keep
        for b in bad:
            any_bad = out.or_(any_bad, b)
        out.bad = [any_bad]
        out.constraints = [m(x) for x in self.constraints]
        return out


def encode(x):
    out = bytearray()
    while x & ~0x7f:
        out.append(x & 0x7f | 0x80)
        x >>= 7
    out.append(x)
    return bytes(out)


# --- families --------------------------------------------------------------

def counter(bits, modulus, target, enable):
    """A counter modulo `modulus` from 0, one step per cycle (or per cycle
    with the enable input high); bad when it shows `target`. Reachable in
    `target` steps exactly when target < modulus."""
    c = Circuit()
    en = c.input() if enable else TRUE
    q = [c.latch(0) for _ in range(bits)]
    wrap = c.equals(q, modulus - 1)
    carry = en
    for k, bit in enumerate(q):
        plus = c.xor(bit, carry)
        carry = c.and_(bit, carry)
        # at the wrap, every bit goes to 0
        c.set_next(bit, c.and_(plus, neg(c.and_(wrap, en))))
    c.bad = [c.equals(q, target)]
    c.names[('l', 0)] = 'count[0]'
    if enable:
        c.names[('i', 0)] = 'enable'
    return c


def random_circuit(rng, inputs, latches, gates, constraint=False, bads=1, open_resets=True):
    c = Circuit()
    lits = [TRUE]
    for _ in range(inputs):
        lits.append(c.input())
    regs = []
    for _ in range(latches):
        reset = rng.choice([0, 0, 1] + ([None] if open_resets else []))
        regs.append(c.latch(reset))
    lits += regs
    pool = list(lits)

    def pick():
        return rng.choice(pool) ^ rng.randrange(2)

    for _ in range(gates):
        kind = rng.random()
        if kind < 0.2:
            pool.append(c.xor(pick(), pick()))
        elif kind < 0.3:
            pool.append(c.mux(pick(), pick(), pick()))
        else:
            pool.append(c.and_(pick(), pick()))
    recent = pool[-max(3, gates // 2):]
    for r in regs:
        c.set_next(r, rng.choice(recent + pool) ^ rng.randrange(2))
    # A bad state asks for a pattern on some latches (so that most are not
    # bad from the start), and sometimes for a gate besides.
    c.bad = []
    for _ in range(bads):
        watched = rng.sample(regs, min(len(regs), rng.randrange(1, 4)))
        bad = c.equals(watched, rng.randrange(1 << len(watched)))
        if rng.random() < 0.5:
            bad = c.and_(bad, rng.choice(recent) ^ rng.randrange(2))
        c.bad.append(bad)
    if constraint:
        c.constraints = [rng.choice(pool[1:]) ^ 1]
    return c


def random_pipeline(rng, inputs, latches, open_resets=False):
    """Latches in a chain, each fed by its predecessor through a random
    gate, the first by the inputs: bad is a pattern over the whole chain,
    which takes several steps to fill (or is never possible)."""
    c = Circuit()
    ins = [c.input() for _ in range(inputs)] or [TRUE]
    regs = [c.latch(rng.choice([0, 0, 1] + ([None] if open_resets else []))) for _ in range(latches)]
    feed = ins[0]
    for i in ins[1:]:
        feed = rng.choice([c.and_, c.xor, c.or_])(feed, i ^ rng.randrange(2))
    previous = feed
    for k, r in enumerate(regs):
        shape = rng.random()
        if shape < 0.5:
            c.set_next(r, previous ^ rng.randrange(2))
        elif shape < 0.75:
            c.set_next(r, c.xor(previous, r))
        else:
            other = rng.choice(regs) ^ rng.randrange(2)
            c.set_next(r, rng.choice([c.and_, c.or_])(previous, other))
        previous = r
    c.bad = [c.equals(regs, rng.randrange(1 << latches))]
    return c


def planted_circuit(rng, inputs, latches, gates, constraint=False, open_resets=True):
    """A random circuit with equivalences planted for a simplifier to find:
    latches copied (as they are, or inverted with the opposite reset),
    gates built a second time with their operands swapped, latches that
    keep their reset value. Copies are read like any other signal."""
    c = Circuit()
    pool = [TRUE] + [c.input() for _ in range(inputs)]
    regs = []  # (latch, copied latch or None, inverted)
    for _ in range(latches):
        if regs and rng.random() < 0.4:
            original, _, _ = rng.choice(regs)
            inverted = rng.random() < 0.5
            reset = c.reset[original >> 1]
            if reset is not None and inverted:
                reset ^= 1
            regs.append((c.latch(reset), original, inverted))
        else:
            regs.append((c.latch(rng.choice([0, 0, 1] + ([None] if open_resets else []))), None, False))
        pool.append(regs[-1][0])
    ands = []

    def pick():
        return rng.choice(pool) ^ rng.randrange(2)

    for _ in range(gates):
        kind = rng.random()
        if kind < 0.25 and ands:
            a, b = rng.choice(ands)
            pool.append(c.and_(b, a))
            continue
        if kind < 0.4:
            pool.append(c.xor(pick(), pick()))
            continue
        a, b = pick(), pick()
        ands.append((a, b))
        pool.append(c.and_(a, b))
    recent = pool[-max(3, gates // 2):]
    for latch, original, _ in regs:
        if original is None:
            c.set_next(latch, latch if rng.random() < 0.15 else rng.choice(recent + pool) ^ rng.randrange(2))
    for latch, original, inverted in regs:
        if original is not None:
            c.set_next(latch, c.next[original >> 1] ^ int(inverted))
    watched = rng.sample([r for r, _, _ in regs], min(len(regs), rng.randrange(1, 4)))
    bad = c.equals(watched, rng.randrange(1 << len(watched)))
    if rng.random() < 0.5:
        bad = c.and_(bad, rng.choice(recent) ^ rng.randrange(2))
    c.bad = [bad]
    if constraint:
        c.constraints = [rng.choice(pool[1:]) ^ 1]
    return c


def self_miter(rng, inputs, latches, gates):
    """One random design built twice over the same inputs, the second copy's
    latches made in another order: bad when the copies' watched signals
    differ, which never happens."""
    resets = [rng.choice([0, 1]) for _ in range(latches)]
    recipe = []  # per gate: operand indices into the signal list, negations
    signals = 1 + inputs + latches
    for _ in range(gates):
        recipe.append((rng.randrange(signals), rng.randrange(2), rng.randrange(signals), rng.randrange(2)))
        signals += 1
    nexts = [(rng.randrange(signals), rng.randrange(2)) for _ in range(latches)]
    watched = rng.sample(range(1 + inputs, signals), min(3, signals - 1 - inputs))

    c = Circuit()
    ins = [c.input() for _ in range(inputs)]

    def build(order):
        regs = [None] * latches
        for k in order:
            regs[k] = c.latch(resets[k])
        sig = [TRUE] + ins + regs
        for a, na, b, nb in recipe:
            sig.append(c.and_(sig[a] ^ na, sig[b] ^ nb))
        for k, (n, neg_) in enumerate(nexts):
            c.set_next(regs[k], sig[n] ^ neg_)
        return sig

    first = build(list(range(latches)))
    order = list(range(latches))
    rng.shuffle(order)
    second = build(order)
    differ = FALSE
    for w in watched:
        differ = c.or_(differ, c.xor(first[w], second[w]))
    c.bad = [differ]
    return c


def bug_at_depth(rng, depth, noise):
    """A bad state first reachable at `depth` steps: a counter of five bits
    that counts while an input says so, bad when it shows `depth` and a
    latch set by another input (kept at its reset at depth 0) agrees,
    beside `noise` latches of random logic that the bad state also reads
    through a gate that can always be made true."""
    c = Circuit()
    enable, setter = c.input(), c.input()
    count = [c.latch(0) for _ in range(5)]
    carry = enable
    for bit in count:
        c.set_next(bit, c.xor(bit, carry))
        carry = c.and_(carry, bit)
    flag = c.latch(0)
    c.set_next(flag, setter)
    extra = [c.latch(rng.choice([0, 1])) for _ in range(noise)]
    pool = [enable, setter, flag] + extra
    for latch in extra:
        c.set_next(latch, c.xor(rng.choice(pool), rng.choice(pool) ^ 1))
    free = c.or_(rng.choice(extra), neg(rng.choice(extra))) if extra else TRUE
    bad = c.and_(c.equals(count, depth), flag if depth > 0 else neg(flag))
    c.bad = [c.and_(bad, c.or_(free, c.and_(rng.choice(pool), neg(rng.choice(pool)))))]
    return c


def token_ring(rng, length, noise):
    """A token passed along a ring of latches, put in only when the ring is
    empty, beside `noise` latches of random logic: bad when two places of
    the ring (neither the first) hold a token and a pattern of the noise
    latches shows, which never happens. A proof needs the ring alone, and
    no equivalence of signals says so."""
    c = Circuit()
    put = c.input()
    ring = [c.latch(0) for _ in range(length)]
    empty = TRUE
    for place in ring:
        empty = c.and_(empty, neg(place))
    c.set_next(ring[0], c.and_(put, empty))
    for before, place in zip(ring, ring[1:]):
        c.set_next(place, before)
    extra = [c.latch(rng.choice([0, 1])) for _ in range(noise)]
    inputs = [put] + [c.input() for _ in range(2)]
    pool = inputs + extra
    for latch in extra:
        c.set_next(latch, c.xor(rng.choice(pool), c.and_(rng.choice(pool), rng.choice(pool) ^ 1)))
    first, second = sorted(rng.sample(range(1, length), 2))
    pattern = c.equals(rng.sample(extra, min(2, len(extra))), rng.randrange(4)) if extra else TRUE
    c.bad = [c.and_(c.and_(ring[first], ring[second]), pattern)]
    return c


def adder(bits):
    """A ripple-carry adder over free inputs whose sum is latched: bad when
    the latched sum is all ones. Its carries are read in two places each."""
    c = Circuit()
    a = [c.input() for _ in range(bits)]
    b = [c.input() for _ in range(bits)]
    s = [c.latch(0) for _ in range(bits)]
    carry = FALSE
    for k in range(bits):
        t = c.xor(a[k], b[k])
        c.set_next(s[k], c.xor(t, carry))
        carry = c.or_(c.and_(a[k], b[k]), c.and_(t, carry))
    c.bad = [c.equals(s, (1 << bits) - 1)]
    return c


def seeded(seed):
    return random.Random(seed)
