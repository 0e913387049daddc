#!/usr/bin/env python3
"""Writes REACH problems with closed-form answers.

    make_examples.py FAMILY N [OUTPUT]

FAMILY is counter, hanoi or milner; without OUTPUT the problem goes to
standard output. The shipped examples/counter*.txt, hanoi*.txt and
milner*.txt were written by this script.

Declared names end in a letter, so that a name followed by the copy digit
(x0 current, x1 next) never spells another declared name.
"""

import sys


def op(name, *args):
    return "(" + " ".join([name, *args]) + ")"


def conj(parts):
    parts = list(parts)
    if not parts:
        return "true"
    return parts[0] if len(parts) == 1 else op("and", *parts)


def disj(parts):
    parts = list(parts)
    if not parts:
        return "false"
    return parts[0] if len(parts) == 1 else op("or", *parts)


def neg(x):
    return op("not", x)


def cur(name):
    return name + "0"


def nxt(name):
    return name + "1"


def unchanged(names):
    return [op("iff", nxt(v), cur(v)) for v in names]


def problem(title, comment, names, initial, relation, final):
    lines = ["; " + line for line in comment]
    lines += [
        "(benchmark " + title,
        "  :logic REACH",
        "  :variables (" + " ".join(names) + ")",
        "  :initial_state " + initial,
        "  :transition_relation " + relation,
        "  :final_state " + final,
        ")",
    ]
    return "\n".join(lines) + "\n"


def counter(n):
    """n-bit binary counter from 0, counting up by one, wrapping at 2^n."""
    bits = ["b%d.v" % i for i in range(n)]  # least significant bit first
    steps = []
    for i, b in enumerate(bits):
        carry = conj(cur(c) for c in bits[:i])
        steps.append(op("iff", nxt(b), op("xor", cur(b), carry)))
    return problem(
        "counter%d" % n,
        [
            "%d-bit counter from 0 to all ones." % n,
            "Every count is reached, one per iteration: 2^%d - 1 iterations to the" % n,
            "fixpoint, %d reachable states, a path of %d transitions." % (2**n, 2**n - 1),
        ],
        bits,
        conj(neg(b) for b in bits),
        conj(steps),
        conj(bits),
    )


def hanoi(n):
    """Towers of Hanoi: disc d on peg p is the variable dD.p (one-hot)."""
    pegs = "lmr"
    names = ["d%d.%s" % (d, p) for d in range(n) for p in pegs]
    on = lambda d, p: "d%d.%s" % (d, p)
    moves = []
    for d in range(n):
        for a in pegs:
            for b in pegs:
                if a == b:
                    continue
                (c,) = [p for p in pegs if p not in (a, b)]
                # Disc d leaves peg a for peg b while every smaller disc is
                # on the third peg: d is then on top of a, and b holds no
                # smaller disc.
                parts = [cur(on(d, a))]
                parts += [cur(on(e, c)) for e in range(d)]
                parts += [nxt(on(d, b)), neg(nxt(on(d, a))), neg(nxt(on(d, c)))]
                parts += unchanged(on(e, p) for e in range(n) if e != d for p in pegs)
                moves.append(conj(parts))

    def tower(peg):
        return conj(cur(on(d, p)) if p == peg else neg(cur(on(d, p)))
                    for d in range(n) for p in pegs)

    return problem(
        "hanoi%d" % n,
        [
            "Towers of Hanoi with %d discs, from the left peg to the right peg." % n,
            "3^%d = %d reachable states; the shortest solution takes 2^%d - 1 = %d moves," % (n, 3**n, n, 2**n - 1),
            "and the far tower is the last state reached.",
        ],
        names,
        tower("l"),
        disj(moves),
        tower("r"),
    )


def milner(n):
    """Milner's scheduler: n cyclers pass one token round a ring.

    Cycler i: mI.c holds the token, mI.t its task runs, mI.h it started
    its task and still owes the token to cycler i + 1.
    """
    c = ["m%d.c" % i for i in range(n)]
    t = ["m%d.t" % i for i in range(n)]
    h = ["m%d.h" % i for i in range(n)]
    names = [v for i in range(n) for v in (c[i], t[i], h[i])]
    moves = []
    for i in range(n):
        j = (i + 1) % n
        start = [cur(c[i]), neg(nxt(c[i])), neg(cur(t[i])), nxt(t[i]), nxt(h[i])]
        start += unchanged(v for v in names if v not in (c[i], t[i], h[i]))
        hand_on = [cur(h[i]), neg(nxt(h[i])), nxt(c[j])]
        hand_on += unchanged(v for v in names if v not in (h[i], c[j]))
        finish = [cur(t[i]), neg(nxt(t[i]))]
        finish += unchanged(v for v in names if v != t[i])
        moves += [conj(start), conj(hand_on), conj(finish)]
    initial = conj([cur(c[0])] + [neg(cur(v)) for v in names if v != c[0]])
    return problem(
        "milner%d" % n,
        [
            "Milner's scheduler with %d cyclers; cycler 0 holds the token." % n,
            "%d * 2^%d = %d reachable states. All tasks run at once after %d transitions" % (n, n + 1, n * 2 ** (n + 1), 2 * n - 1),
            "at the earliest: %d starts and %d hand-overs of the token." % (n, n - 1),
        ],
        names,
        initial,
        disj(moves),
        conj(cur(v) for v in t),
    )


def main(argv):
    families = {"counter": counter, "hanoi": hanoi, "milner": milner}
    if len(argv) not in (3, 4) or argv[1] not in families:
        sys.exit(__doc__)
    text = families[argv[1]](int(argv[2]))
    if len(argv) == 4:
        with open(argv[3], "w") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv)
