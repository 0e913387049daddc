// Towers of Hanoi with N discs, solved directly with BuDDy: all discs start on
// peg 0 and must reach peg 2 (3^N states, a shortest path of 2^N - 1 moves).
// Same variable order and the same order of operations as the problem file
// that bench/gen.py writes: largest disc first, each disc's peg in two bits.

#include "reach.h"

namespace {

// Disc d (0 = largest) is on peg p; the bits are state variables 2d and 2d + 1.
bdd on(const baseline::state_space& s, int d, int peg, bool next) {
    const bdd lo = next ? s.x1(2 * d) : s.x(2 * d);
    const bdd hi = next ? s.x1(2 * d + 1) : s.x(2 * d + 1);
    switch (peg) {
    case 0: return (!lo) & (!hi);
    case 1: return lo & (!hi);
    default: return (!lo) & hi;
    }
}

} // namespace

int main(int argc, char** argv) {
    const baseline::settings opt = baseline::parse_args(argc, argv, "hanoi DISCS [NODES [CACHE]]");
    const int n = opt.size;
    baseline::start_package(opt.nodes, opt.cache);
    const baseline::state_space s(2 * n);

    bdd t = bddfalse;
    bool first = true;
    for (int d = 0; d < n; ++d)
        for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q) {
                if (p == q) continue;
                const int r = 3 - p - q;
                bdd move = on(s, d, p, false) & on(s, d, q, true);
                for (int e = d + 1; e < n; ++e) move &= on(s, e, r, false);
                for (int e = 0; e < n; ++e)
                    if (e != d)
                        for (int b = 2 * e; b < 2 * e + 2; ++b) move &= bdd_biimp(s.x(b), s.x1(b));
                t = first ? move : t | move;
                first = false;
            }

    bdd initial = bddtrue, final_states = bddtrue;
    for (int d = 0; d < n; ++d) {
        initial &= on(s, d, 0, false);
        final_states &= on(s, d, 2, false);
    }
    s.solve(initial, t, final_states);
    return 0;
}
