// An N-bit counter solved directly with BuDDy: from 0, add one modulo 2^N
// until all bits are 1 (2^N states, 2^N - 1 steps). Same variable order and
// order of operations as the problem file that bench/gen.py writes: bit 0,
// the least significant, first.

#include "reach.h"

int main(int argc, char** argv) {
    const baseline::settings opt = baseline::parse_args(argc, argv, "counter BITS [NODES [CACHE]]");
    const int n = opt.size;
    baseline::start_package(opt.nodes, opt.cache);
    const baseline::state_space s(n);

    // bit i flips when every lower bit is 1
    bdd t = bdd_biimp(s.x1(0), !s.x(0));
    for (int i = 1; i < n; ++i) {
        bdd carry = s.x(0);
        for (int j = 1; j < i; ++j) carry &= s.x(j);
        t &= bdd_biimp(s.x1(i), s.x(i) ^ carry);
    }

    bdd initial = bddtrue, final_states = bddtrue;
    for (int i = 0; i < n; ++i) {
        initial &= !s.x(i);
        final_states &= s.x(i);
    }
    s.solve(initial, t, final_states);
    return 0;
}
