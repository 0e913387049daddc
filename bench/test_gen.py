#!/usr/bin/env python3
"""Checks the closed forms of bench/gen.py against brute force: a breadth-first
search over each model's own successor function (not the generated formula)
gives the reachable states and the distance of the final states, which must
match gen.expected() on small sizes. Run: python3 bench/test_gen.py"""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen      # noqa: E402


def breadth_first(start, successors, is_final):
    """(reachable states, distance of the nearest final state or None)."""
    seen, frontier, depth, hit = {start}, [start], 0, None
    while frontier:
        if hit is None and any(is_final(s) for s in frontier):
            hit = depth
        step = []
        for s in frontier:
            for t in successors(s):
                if t not in seen:
                    seen.add(t)
                    step.append(t)
        frontier, depth = step, depth + 1
    return len(seen), hit


class ClosedForms(unittest.TestCase):
    def check(self, family, n, start, successors, is_final):
        states, path = breadth_first(start, successors, is_final)
        want = gen.expected(family, n)
        self.assertEqual((states, path), (want["states"], want["path"]), "%s %d" % (family, n))

    def test_philosophers(self):
        for n in range(1, 9):
            self.check("philosophers", n, ((0, 0),) * n,
                       lambda s, n=n: gen.philosophers_successors(n, s), lambda s, n=n: s == ((1, 0),) * n)

    def test_lightsout(self):
        for n in range(1, 5):
            presses = gen.lightsout_presses(n)
            self.check("lightsout", n, 0, lambda s, p=presses: [s ^ m for m in p],
                       lambda s, n=n: s == (1 << n * n) - 1)

    def test_milner_hanoi_counter(self):
        for n in range(1, 6):
            self.check("milner", n, tuple((1 if i == 0 else 0, 0, 0) for i in range(n)),
                       lambda s, n=n: gen.milner_successors(n, s),
                       lambda s: all(t for _, t, _ in s))
        for n in range(1, 6):
            pegs = [(a, b) for a in range(3) for b in range(3) if a != b]
            self.check("hanoi", n, (0,) * n,
                       lambda s, n=n: [t for t in (s[:d] + (q,) + s[d + 1:] for d in range(n) for _, q in pegs
                                                   if s[d] != q)
                                       if gen.hanoi_step_ok(n, s, t)],
                       lambda s, n=n: s == (2,) * n)
        for n in range(1, 9):
            self.check("counter", n, 0, lambda s, n=n: [(s + 1) % 2 ** n], lambda s, n=n: s == 2 ** n - 1)


class PathChecks(unittest.TestCase):
    """check_solution rejects what is no path of the model."""

    def test_philosophers(self):
        good = ["000000", "100000", "101000", "101010"]
        self.assertIsNone(gen.check_solution("philosophers", 3, good))
        for bad in (["000000", "101000", "101010"],            # two forks in one move
                    ["000000", "100000", "110000", "111000"],   # ends elsewhere
                    ["000000", "010000", "011000", "101010"]):  # right fork first
            self.assertIsNotNone(gen.check_solution("philosophers", 3, bad), bad)

    def test_lightsout(self):
        self.assertIsNone(gen.check_solution("lightsout", 2, ["0000", "1110", "0011", "1000", "1111"]))
        for bad in (["0000", "1111"], ["0000", "1110", "1111"], ["1110", "0111", "1010", "1111"]):
            self.assertIsNotNone(gen.check_solution("lightsout", 2, bad), bad)


if __name__ == "__main__":
    unittest.main()
