#!/usr/bin/env python3
"""Problem-file generators for the benchmark families, with their known answers.

    gen.py FAMILY SIZE [-o FILE]   write the problem file (to stdout by default)
    gen.py cnf SIZE [--seed S] [--order ORDER] [-o FILE]
    gen.py expect FAMILY SIZE      print the known answers as JSON

SAT families: queens (N queens on an N x N board), pigeonhole (N+1 pigeons in
N holes). REACH families: milner (Milner's scheduler with N cyclers), hanoi
(Towers of Hanoi with N discs), counter (an N-bit counter), philosophers (N
dining philosophers), lightsout (Lights Out on an N x N board), solitaire
(English peg solitaire; the size is ignored). cnf: a random 3-CNF over N variables,
4.2 clauses per variable, one seed and one clause order per file; its known
answer is counted by a small model counter of its own (seed 1 only).

The declaration order is the BDD variable order, so each generator declares
variables in the order that keeps its BDDs small, and builds its formulas in
the same order of operations as the matching hand-written BuDDy program.

REACH names all end in a letter: the next-state copy of a name is the name
followed by "1", and a declared name ending in a digit could shadow it.
"""

import argparse
import json
import random
import sys


# --- formula text -----------------------------------------------------------

def f_and(*xs):
    return xs[0] if len(xs) == 1 else "(and " + " ".join(xs) + ")"


def f_or(*xs):
    return xs[0] if len(xs) == 1 else "(or " + " ".join(xs) + ")"


def f_not(x):
    return "(not " + x + ")"


def f_iff(a, b):
    return "(iff " + a + " " + b + ")"


def f_implies(a, b):
    return "(implies " + a + " " + b + ")"


def nxt(name):
    return name + "1"


def problem(name, logic, variables, notes, **formulas):
    """Formats one benchmark; formulas are given as attribute=text."""
    lines = ["; " + n for n in notes]
    lines.append("(benchmark " + name)
    lines.append("  :logic " + logic)
    lines.append("  :variables (" + " ".join(variables) + ")")
    for attribute, text in formulas.items():
        lines.append("  :" + attribute + " " + text)
    lines.append(")")
    return "\n".join(lines) + "\n"


def block(op, items, indent="    "):
    """A top-level connective with one operand per line, for readable files."""
    if len(items) == 1:
        return items[0]
    return "(" + op + "\n" + "".join(indent + i + "\n" for i in items) + "  )"


# --- SAT: N queens ------------------------------------------------------------

QUEENS_SOLUTIONS = {1: 1, 2: 0, 3: 0, 4: 2, 5: 10, 6: 4, 7: 40, 8: 92, 9: 352,
                    10: 724, 11: 2680, 12: 14200, 13: 73712, 14: 365596}


def queen_name(i, j):
    return "r%dc%d" % (i + 1, j + 1)


def queens(n):
    """Row-major board; a queen in every row, and for every square the
    constraints that a queen there puts on its row, column and diagonals."""
    x = queen_name
    conjuncts = [f_or(*[x(i, j) for j in range(n)]) for i in range(n)]
    for i in range(n):
        for j in range(n):
            row = [x(i, l) for l in range(n) if l != j]
            col = [x(k, j) for k in range(n) if k != i]
            up = [x(k, k - i + j) for k in range(n) if k != i and 0 <= k - i + j < n]
            down = [x(k, i + j - k) for k in range(n) if k != i and 0 <= i + j - k < n]
            groups = [f_and(*[f_implies(x(i, j), f_not(o)) for o in g])
                      for g in (row, col, up, down) if g]
            if groups:
                conjuncts.append(f_and(*groups))
    return problem("queens%d" % n, "SAT", [x(i, j) for i in range(n) for j in range(n)],
                   ["%d queens on a %dx%d board, none attacking another." % (n, n, n)] +
                   (["Satisfying assignments: %d." % QUEENS_SOLUTIONS[n]] if n in QUEENS_SOLUTIONS else []),
                   formula=block("and", conjuncts))


def queens_check(n, bits):
    """Whether a 0/1 line over the board variables is a queens solution."""
    if len(bits) != n * n:
        return "expected %d digits, got %d" % (n * n, len(bits))
    placed = [(i, j) for i in range(n) for j in range(n) if bits[i * n + j] == "1"]
    if sorted(i for i, _ in placed) != list(range(n)):
        return "not exactly one queen per row: %s" % placed
    for a, (i, j) in enumerate(placed):
        for (k, l) in placed[a + 1:]:
            if j == l or abs(i - k) == abs(j - l):
                return "queens %s and %s attack each other" % ((i, j), (k, l))
    return None


# --- SAT: pigeonhole ------------------------------------------------------------

def pigeon_name(p, h):
    return "p%dh%d" % (p + 1, h + 1)


def pigeonhole(n):
    """N+1 pigeons, N holes, pigeon-major order: every pigeon in some hole,
    then, hole by hole, no two pigeons sharing it. Unsatisfiable."""
    x = pigeon_name
    conjuncts = [f_or(*[x(p, h) for h in range(n)]) for p in range(n + 1)]
    for h in range(n):
        for p in range(n + 1):
            for q in range(p + 1, n + 1):
                conjuncts.append(f_not(f_and(x(p, h), x(q, h))))
    return problem("pigeonhole%d" % n, "SAT",
                   [x(p, h) for p in range(n + 1) for h in range(n)],
                   ["%d pigeons in %d holes, one pigeon per hole: unsatisfiable." % (n + 1, n)],
                   formula=block("and", conjuncts))


# --- REACH: Milner's scheduler ----------------------------------------------------

def milner_names(n):
    c = ["c%dv" % i for i in range(n)]   # cycler i may start its task
    t = ["t%dv" % i for i in range(n)]   # cycler i's task is running
    h = ["h%dv" % i for i in range(n)]   # cycler i holds the token
    return c, t, h


def milner(n):
    """N cyclers passing a token round a ring. Cycler order c, t, h per
    cycler, current and next copies side by side. Final: every task running,
    first reached after 2N-1 steps (each cycler starts, then passes the token)."""
    c, t, h = milner_names(n)

    def unchanged(xs, z):
        """Every x of xs but the z-th keeps its value ("" when none is left)."""
        kept = [f_iff(xs[i], nxt(xs[i])) for i in range(n) if i != z]
        return f_and(*kept) if kept else ""

    def conj(*parts):
        return f_and(*[p for p in parts if p])

    terms = []
    for i in range(n):
        j = (i + 1) % n
        start = conj(f_and(c[i], f_not(nxt(c[i]))), f_and(nxt(t[i]), f_not(t[i])), nxt(h[i]),
                     unchanged(c, i), unchanged(t, i), unchanged(h, i))
        pass_on = conj(f_and(h[i], f_not(nxt(h[i]))), nxt(c[j]),
                       unchanged(c, j), unchanged(h, i), unchanged(t, n))
        finish = conj(t[i], f_not(nxt(t[i])), unchanged(t, i), unchanged(h, n), unchanged(c, n))
        terms.append(f_or(f_or(start, pass_on), finish))
    initial = f_and(c[0], f_not(h[0]), f_not(t[0]),
                    *[y for i in range(1, n) for y in (f_not(c[i]), f_not(h[i]), f_not(t[i]))])
    variables = [v for i in range(n) for v in (c[i], t[i], h[i])]
    return problem("milner%d" % n, "REACH", variables,
                   ["Milner's scheduler with %d cyclers: %d reachable states," % (n, n * 2 ** (n + 1)),
                    "shortest path to all tasks running: %d transitions." % (2 * n - 1)],
                   initial_state=initial,
                   transition_relation=block("or", terms),
                   final_state=f_and(*t))


def milner_decode(n, bits):
    return tuple(tuple(int(bits[3 * i + k]) for k in range(3)) for i in range(n))  # (c, t, h)


def milner_successors(n, s):
    """States one step after s; a state is a tuple of (c, t, h) per cycler."""
    out = []
    for i in range(n):
        c, t, h = s[i]
        if c and not t:                       # start the task, take the token
            u = list(s)
            u[i] = (0, 1, 1)
            out.append(tuple(u))
        if h:                                 # hand the token on
            j = (i + 1) % n
            u = list(s)
            u[i] = (u[i][0], u[i][1], 0)
            u[j] = (1, u[j][1], u[j][2])
            out.append(tuple(u))
        if t:                                 # the task ends
            u = list(s)
            u[i] = (c, 0, h)
            out.append(tuple(u))
    return out


# --- REACH: Towers of Hanoi ----------------------------------------------------------

def hanoi_names(n):
    """Disc d (1 = smallest) sits on peg lo + 2*hi; largest disc first."""
    return [("d%dlo" % d, "d%dhi" % d) for d in range(n, 0, -1)]


def hanoi_on(bits, peg):
    lo, hi = bits
    return {0: f_and(f_not(lo), f_not(hi)), 1: f_and(lo, f_not(hi)),
            2: f_and(f_not(lo), hi)}[peg]


def hanoi(n):
    """All discs start on peg 0 and must reach peg 2: 3^N states, 2^N-1 moves.
    A disc moves from p to q when every smaller disc is on the third peg."""
    discs = hanoi_names(n)            # index 0 is the largest disc
    moves = []
    for d in range(n):
        smaller = range(d + 1, n)
        for p in range(3):
            for q in range(3):
                if p == q:
                    continue
                r = 3 - p - q
                parts = [hanoi_on(discs[d], p), hanoi_on(tuple(nxt(b) for b in discs[d]), q)]
                parts += [hanoi_on(discs[e], r) for e in smaller]
                parts += [f_iff(b, nxt(b)) for e in range(n) if e != d for b in discs[e]]
                moves.append(f_and(*parts))
    variables = [b for disc in discs for b in disc]
    return problem("hanoi%d" % n, "REACH", variables,
                   ["Towers of Hanoi with %d discs: %d states, %d moves." % (n, 3 ** n, 2 ** n - 1)],
                   initial_state=f_and(*[hanoi_on(disc, 0) for disc in discs]),
                   transition_relation=block("or", moves),
                   final_state=f_and(*[hanoi_on(disc, 2) for disc in discs]))


def hanoi_decode(n, bits):
    pegs = []
    for d in range(n):
        lo, hi = int(bits[2 * d]), int(bits[2 * d + 1])
        pegs.append(3 if lo and hi else lo + 2 * hi)
    return tuple(pegs)                # largest disc first


def hanoi_step_ok(n, s, t):
    moved = [d for d in range(n) if s[d] != t[d]]
    if len(moved) != 1 or 3 in s or 3 in t:
        return False
    d = moved[0]
    return all(s[e] not in (s[d], t[d]) for e in range(d + 1, n))


# --- REACH: N-bit counter ----------------------------------------------------------------

def counter_names(n):
    return ["b%dv" % i for i in range(n)]   # bit 0 is the least significant


def counter(n):
    """Counts up by one modulo 2^N from 0; final: all ones, 2^N-1 steps away."""
    b = counter_names(n)
    bits = [f_iff(nxt(b[0]), f_not(b[0]))]
    bits += [f_iff(nxt(b[i]), "(xor %s %s)" % (b[i], f_and(*b[:i]))) for i in range(1, n)]
    return problem("counter%d" % n, "REACH", b,
                   ["A %d-bit counter: %d states, all ones after %d steps." % (n, 2 ** n, 2 ** n - 1)],
                   initial_state=f_and(*[f_not(x) for x in b]),
                   transition_relation=block("and", bits),
                   final_state=f_and(*b))


# --- REACH: dining philosophers ---------------------------------------------------------

def philosopher_names(n):
    """Philosopher i holds fork i on the left and fork i+1 (mod N) on the right."""
    return [("p%dl" % i, "p%dr" % i) for i in range(n)]


def philosophers_states(n):
    """Reachable states: a philosopher holds nothing, the left fork, or both
    (the right fork is taken only after the left), and no fork is held twice.
    Round the ring that is the trace of the transfer matrix over (nothing,
    left, both), rows the left neighbour: [[1,1,1],[1,1,1],[1,0,0]]; its
    eigenvalues are 0 and 1 +- sqrt 2, so the trace of its N-th power is the
    companion Pell number Q(N) = 2 Q(N-1) + Q(N-2), Q(0) = Q(1) = 2."""
    a, b = 2, 2
    for _ in range(n - 1):
        a, b = b, 2 * b + a
    return b


def philosophers(n):
    """N philosophers round a table with N forks, one move per transition:
    take the left fork when it is free, the right fork when it is free and the
    left one is held, or put both down. Everybody starts empty-handed; final:
    the deadlock where everybody holds the left fork, N moves away."""
    forks = philosopher_names(n)
    variables = [v for pair in forks for v in pair]

    def moving(changed, *parts):
        kept = [f_iff(v, nxt(v)) for v in variables if v not in changed]
        return f_and(*(list(parts) + kept))

    moves = []
    for i in range(n):
        left, right = forks[i]
        before, after = forks[(i - 1) % n], forks[(i + 1) % n]
        take_left = moving([left], f_not(left), f_not(before[1]), nxt(left))
        take_right = moving([right], left, f_not(right), f_not(after[0]), nxt(right))
        put_down = moving([left, right], left, right, f_not(nxt(left)), f_not(nxt(right)))
        moves.append(f_or(take_left, take_right, put_down))
    return problem("philosophers%d" % n, "REACH", variables,
                   ["%d dining philosophers: %d reachable states;" % (n, philosophers_states(n)),
                    "everybody holding the left fork (deadlock) after %d moves." % n],
                   initial_state=f_and(*[f_not(v) for v in variables]),
                   transition_relation=block("or", moves),
                   final_state=f_and(*[f_and(l, f_not(r)) for l, r in forks]))


def philosophers_decode(n, bits):
    return tuple((int(bits[2 * i]), int(bits[2 * i + 1])) for i in range(n))   # (left, right)


def philosophers_successors(n, s):
    """States one move after s; a state is a tuple of (left, right) per philosopher."""
    out = []
    for i in range(n):
        left, right = s[i]
        moved = []
        if not left and not s[(i - 1) % n][1]:
            moved.append((1, right))
        if left and not right and not s[(i + 1) % n][0]:
            moved.append((1, 1))
        if left and right:
            moved.append((0, 0))
        for m in moved:
            u = list(s)
            u[i] = m
            out.append(tuple(u))
    return out


# --- REACH: Lights Out -------------------------------------------------------------------

def lightsout_names(n):
    return ["r%dc%dv" % (i + 1, j + 1) for i in range(n) for j in range(n)]   # row-major


def lightsout_presses(n):
    """Button k toggles light k and its orthogonal neighbours: one bit mask per
    button, light k being bit k (row-major)."""
    masks = []
    for i in range(n):
        for j in range(n):
            m = 0
            for a, b in ((i, j), (i - 1, j), (i + 1, j), (i, j - 1), (i, j + 1)):
                if 0 <= a < n and 0 <= b < n:
                    m |= 1 << (a * n + b)
            masks.append(m)
    return masks


def gf2_solve(columns, target):
    """Solves the sum of columns[k] over the chosen k = target over GF(2),
    columns and target as bit masks. Returns (rank, one solution or None,
    kernel basis); a solution or kernel vector is a mask over the columns."""
    basis = []              # (pivot bit, vector, the columns it sums)
    kernel = []

    def reduce(v, combo):
        # later basis vectors never hold an earlier pivot bit, so one pass clears them all
        for bit, vector, columns_used in basis:
            if v >> bit & 1:
                v, combo = v ^ vector, combo ^ columns_used
        return v, combo

    for k, column in enumerate(columns):
        v, combo = reduce(column, 1 << k)
        if v:
            basis.append(((v & -v).bit_length() - 1, v, combo))
        else:
            kernel.append(combo)
    rest, solution = reduce(target, 0)
    return len(basis), None if rest else solution, kernel


def lightsout_solution(n):
    """(rank of the press matrix, fewest presses that light the whole board).
    Every light on is always reachable: on any graph the all-ones vector is
    in the range of the closed-neighbourhood matrix over GF(2)."""
    rank, solution, kernel = gf2_solve(lightsout_presses(n), (1 << n * n) - 1)
    if solution is None:
        raise ValueError("no presses light the whole %dx%d board" % (n, n))
    fewest = n * n
    for choice in range(1 << len(kernel)):
        x = solution
        for k, vector in enumerate(kernel):
            if choice >> k & 1:
                x ^= vector
        fewest = min(fewest, bin(x).count("1"))
    return rank, fewest


def lightsout(n):
    """Lights Out on an N x N board: pressing a button toggles its light and
    the orthogonal neighbours. All lights start off; final: all lights on.
    Reachable: 2^rank of the press matrix over GF(2); the shortest path is the
    fewest presses, since presses commute and pressing twice undoes."""
    x = lightsout_names(n)
    presses = lightsout_presses(n)
    buttons = [f_and(*[f_iff(nxt(x[k]), f_not(x[k])) if mask >> k & 1 else f_iff(x[k], nxt(x[k]))
                       for k in range(n * n)])
               for mask in presses]
    rank, fewest = lightsout_solution(n)
    return problem("lightsout%d" % n, "REACH", x,
                   ["Lights Out on a %dx%d board: %d reachable states;" % (n, n, 2 ** rank),
                    "all lights on after %d presses." % fewest],
                   initial_state=f_and(*[f_not(v) for v in x]),
                   transition_relation=block("or", buttons),
                   final_state=f_and(*x))


def lightsout_step_ok(n, s, t):
    """Whether 0/1 boards s and t (row-major) differ by one button's presses."""
    diff = int(s[::-1], 2) ^ int(t[::-1], 2)
    return diff in lightsout_presses(n)


# --- REACH: English peg solitaire -----------------------------------------------------------

# Holes numbered 1 to 33 column by column, left to right, top to bottom in
# each column; hole 17 is the centre.
SOLITAIRE_COLUMNS = [(2, 3, 4), (2, 3, 4), (0, 1, 2, 3, 4, 5, 6), (0, 1, 2, 3, 4, 5, 6),
                     (0, 1, 2, 3, 4, 5, 6), (2, 3, 4), (2, 3, 4)]
SOLITAIRE_CENTRE = 17


def solitaire_holes():
    """Hole number -> (column, row)."""
    holes, k = {}, 1
    for col, rows in enumerate(SOLITAIRE_COLUMNS):
        for row in rows:
            holes[k] = (col, row)
            k += 1
    return holes


def solitaire_moves():
    """(from, over, to) for every jump; 76 on the English board."""
    holes = solitaire_holes()
    at = {pos: k for k, pos in holes.items()}
    moves = []
    for k, (c, r) in sorted(holes.items()):
        for dc, dr in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            over, to = (c + dc, r + dr), (c + 2 * dc, r + 2 * dr)
            if over in at and to in at:
                moves.append((k, at[over], at[to]))
    return moves


def solitaire_name(k):
    return "p%dv" % k


def solitaire(_size=None):
    """Every hole filled but the centre; final: one peg, in the centre (31 jumps)."""
    p = solitaire_name
    holes = range(1, 34)
    jumps = []
    for a, b, c in solitaire_moves():
        move = f_and(p(a), p(b), f_not(p(c)), f_not(nxt(p(a))), f_not(nxt(p(b))), nxt(p(c)))
        idle = f_and(*[f_iff(p(k), nxt(p(k))) for k in holes if k not in (a, b, c)])
        jumps.append(f_and(move, idle))
    return problem("solitaire", "REACH", [p(k) for k in holes],
                   ["English peg solitaire: 33 holes, all filled but the centre;",
                    "final: a single peg left, in the centre (31 jumps)."],
                   initial_state=f_and(*[p(k) if k != SOLITAIRE_CENTRE else f_not(p(k)) for k in holes]),
                   transition_relation=block("or", jumps),
                   final_state=f_and(*[p(k) if k == SOLITAIRE_CENTRE else f_not(p(k)) for k in holes]))


def solitaire_step_ok(s, t):
    for a, b, c in solitaire_moves():
        u = list(s)
        if s[a - 1] == "1" and s[b - 1] == "1" and s[c - 1] == "0":
            u[a - 1], u[b - 1], u[c - 1] = "0", "0", "1"
            if "".join(u) == t:
                return True
    return False


# --- SAT: random 3-CNF ---------------------------------------------------------------------

CNF_CLAUSES_PER_VARIABLE = 4.2
CNF_ORDERS = ("given", "shuffled", "reversed", "sorted", "sorted_down")


def cnf_name(v):
    return "v%d" % v


def cnf_clauses(n, seed):
    """round(4.2 N) clauses of three distinct variables 1..N with random
    signs, as lists of nonzero integers (negative: negated)."""
    rng = random.Random("cnf %d %d" % (n, seed))
    return [[v if rng.random() < 0.5 else -v for v in rng.sample(range(1, n + 1), 3)]
            for _ in range(round(CNF_CLAUSES_PER_VARIABLE * n))]


def cnf_ordered(clauses, order, seed):
    """The clauses in one of CNF_ORDERS: as generated, shuffled, reversed,
    sorted by their variables (smallest first), or sorted the other way round
    (largest smallest variable first)."""
    def key(c):
        return sorted(abs(x) for x in c)
    if order == "given":
        return list(clauses)
    if order == "shuffled":
        out = list(clauses)
        random.Random("shuffle %d" % seed).shuffle(out)
        return out
    if order == "reversed":
        return clauses[::-1]
    if order == "sorted":
        return sorted(clauses, key=key)
    if order == "sorted_down":
        return sorted(clauses, key=key, reverse=True)
    raise ValueError("unknown clause order " + order)


def cnf_literal(x):
    return cnf_name(x) if x > 0 else f_not(cnf_name(-x))


def cnf(n, seed=1, order="given"):
    """A random 3-CNF over N variables, its clauses in the given order: one
    flat conjunction, so that only the order of its operands differs between
    the orders of one seed."""
    clauses = cnf_ordered(cnf_clauses(n, seed), order, seed)
    return problem("cnf%d_%d_%s" % (n, seed, order), "SAT", [cnf_name(v) for v in range(1, n + 1)],
                   ["Random 3-CNF: %d variables, %d clauses, seed %d, %s order." % (n, len(clauses), seed, order)],
                   formula=block("and", [f_or(*[cnf_literal(x) for x in c]) for c in clauses]))


def cnf_count(n, clauses):
    """Models of the clauses over variables 1..N, by splitting on the first
    variable of the shortest open clause and unit propagation: independent
    of BDDs, fast enough for a few dozen variables."""
    def simplify(cs, lit):
        out = []
        for c in cs:
            if lit in c:
                continue
            if -lit in c:
                c = [x for x in c if x != -lit]
                if not c:
                    return None
            out.append(c)
        return out

    def count(cs, free):
        while True:
            unit = next((c[0] for c in cs if len(c) == 1), None)
            if unit is None:
                break
            cs = simplify(cs, unit)
            free -= 1
            if cs is None:
                return 0
        if not cs:
            return 2 ** free
        lit = min(cs, key=len)[0]
        total = 0
        for choice in (lit, -lit):
            rest = simplify(cs, choice)
            if rest is not None:
                total += count(rest, free - 1)
        return total

    return count([list(c) for c in clauses], n)


def cnf_check(n, bits, seed=1):
    """Whether a 0/1 line over v1..vN satisfies every clause."""
    if len(bits) != n:
        return "expected %d digits, got %d" % (n, len(bits))
    for c in cnf_clauses(n, seed):
        if not any((bits[abs(x) - 1] == "1") == (x > 0) for x in c):
            return "clause %s is false" % c
    return None


# --- families ----------------------------------------------------------------------------

GENERATORS = {"queens": queens, "pigeonhole": pigeonhole, "milner": milner,
              "hanoi": hanoi, "counter": counter, "philosophers": philosophers, "lightsout": lightsout,
              "solitaire": solitaire, "cnf": cnf}
LOGIC = {"queens": "SAT", "pigeonhole": "SAT", "milner": "REACH", "hanoi": "REACH",
         "counter": "REACH", "philosophers": "REACH", "lightsout": "REACH", "solitaire": "REACH",
         "cnf": "SAT"}


def expected(family, n):
    """Known answers. SAT: count, verdict. REACH: states (reachable), path
    (transitions of the shortest path), finals (reachable final states)."""
    if family == "queens":
        if n not in QUEENS_SOLUTIONS:
            return {}       # only the printed placement can be checked
        count = QUEENS_SOLUTIONS[n]
        return {"count": count, "verdict": "SATISFIABLE" if count else "UNSATISFIABLE"}
    if family == "pigeonhole":
        return {"count": 0, "verdict": "UNSATISFIABLE"}
    if family == "cnf":
        # seed 1, the seed the generator uses by default
        count = cnf_count(n, cnf_clauses(n, 1))
        return {"count": count, "verdict": "SATISFIABLE" if count else "UNSATISFIABLE"}
    if family == "milner":
        return {"states": n * 2 ** (n + 1), "path": 2 * n - 1, "finals": 2 * n,
                "verdict": "REACH SUCCEEDED"}
    if family == "hanoi":
        return {"states": 3 ** n, "path": 2 ** n - 1, "finals": 1, "verdict": "REACH SUCCEEDED"}
    if family == "counter":
        return {"states": 2 ** n, "path": 2 ** n - 1, "finals": 1, "verdict": "REACH SUCCEEDED"}
    if family == "philosophers":
        return {"states": philosophers_states(n), "path": n, "finals": 1, "verdict": "REACH SUCCEEDED"}
    if family == "lightsout":
        rank, fewest = lightsout_solution(n)
        return {"states": 2 ** rank, "path": fewest, "finals": 1, "verdict": "REACH SUCCEEDED"}
    if family == "solitaire":
        return {"path": 31, "finals": 1, "verdict": "REACH SUCCEEDED"}
    raise ValueError("unknown family " + family)


def check_solution(family, n, lines):
    """Re-checks a printed answer against the model itself, not the formula.
    SAT: lines is [assignment]; REACH: lines is the solution path, one 0/1
    state per line. Returns None when correct, else a description."""
    if family == "queens":
        return queens_check(n, lines[0])
    if family == "pigeonhole":
        return "an unsatisfiable problem printed an assignment"
    if family == "cnf":
        return cnf_check(n, lines[0])
    width = {"milner": 3 * n, "hanoi": 2 * n, "counter": n, "philosophers": 2 * n, "lightsout": n * n,
             "solitaire": 33}[family]
    if not lines or any(len(x) != width for x in lines):
        return "expected states of %d digits" % width
    if family == "milner":
        states = [milner_decode(n, x) for x in lines]
        start = tuple((1 if i == 0 else 0, 0, 0) for i in range(n))
        if states[0] != start:
            return "path does not start in the initial state"
        if not all(t == 1 for _, t, _ in states[-1]):
            return "path does not end with every task running"
        for k in range(len(states) - 1):
            if states[k + 1] not in milner_successors(n, states[k]):
                return "step %d -> %d is no transition" % (k, k + 1)
        return None
    if family == "hanoi":
        states = [hanoi_decode(n, x) for x in lines]
        if states[0] != (0,) * n or states[-1] != (2,) * n:
            return "path does not lead from peg 0 to peg 2"
        for k in range(len(states) - 1):
            if not hanoi_step_ok(n, states[k], states[k + 1]):
                return "step %d -> %d is no legal move" % (k, k + 1)
        return None
    if family == "counter":
        # bits are printed least significant first
        values = [int(x[::-1], 2) for x in lines]
        if values != list(range(len(values))) or values[-1] != 2 ** n - 1:
            return "path is not 0, 1, ..., 2^N-1: %s" % values[:8]
        return None
    if family == "philosophers":
        states = [philosophers_decode(n, x) for x in lines]
        if states[0] != ((0, 0),) * n:
            return "path does not start with every fork on the table"
        if states[-1] != ((1, 0),) * n:
            return "path does not end with everybody holding the left fork only"
        for k in range(len(states) - 1):
            if states[k + 1] not in philosophers_successors(n, states[k]):
                return "step %d -> %d is no move" % (k, k + 1)
        return None
    if family == "lightsout":
        if lines[0] != "0" * (n * n) or lines[-1] != "1" * (n * n):
            return "path does not lead from all lights off to all lights on"
        for k in range(len(lines) - 1):
            if not lightsout_step_ok(n, lines[k], lines[k + 1]):
                return "step %d -> %d is no button press" % (k, k + 1)
        return None
    if family == "solitaire":
        if lines[0] != "".join("0" if k == SOLITAIRE_CENTRE else "1" for k in range(1, 34)):
            return "path does not start from the full board"
        if lines[-1] != "".join("1" if k == SOLITAIRE_CENTRE else "0" for k in range(1, 34)):
            return "path does not end with one peg in the centre"
        for k in range(len(lines) - 1):
            if not solitaire_step_ok(lines[k], lines[k + 1]):
                return "step %d -> %d is no jump" % (k, k + 1)
        return None
    raise ValueError("unknown family " + family)


def main(argv):
    if len(argv) >= 1 and argv[0] == "expect":
        ap = argparse.ArgumentParser(prog="gen.py expect")
        ap.add_argument("family", choices=sorted(GENERATORS))
        ap.add_argument("size", type=int, nargs="?", default=0)
        a = ap.parse_args(argv[1:])
        print(json.dumps(expected(a.family, a.size)))
        return 0
    ap = argparse.ArgumentParser(description="Write a benchmark problem file.")
    ap.add_argument("family", choices=sorted(GENERATORS))
    ap.add_argument("size", type=int, nargs="?", default=0,
                    help="board size, holes, cyclers, discs, bits, philosophers, variables (solitaire: ignored)")
    ap.add_argument("-o", "--output", help="file to write (default: standard output)")
    ap.add_argument("--seed", type=int, default=1, help="cnf: the seed of the clauses (default 1)")
    ap.add_argument("--order", choices=CNF_ORDERS, default="given", help="cnf: the order of the clauses")
    a = ap.parse_args(argv)
    if a.family != "solitaire" and a.size < (3 if a.family == "cnf" else 1):
        ap.error("size must be at least %d" % (3 if a.family == "cnf" else 1))
    text = cnf(a.size, a.seed, a.order) if a.family == "cnf" else GENERATORS[a.family](a.size)
    if a.output:
        with open(a.output, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
