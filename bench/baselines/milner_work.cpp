// Milner's scheduler with N cyclers, solved directly with BuDDy and doing
// the work korvel's REACH run does (a row per iteration with node and state
// counts, a shortest path to all tasks running, the path check), where the
// shipped example computes the fixpoint only. Same variable order (c, t, h
// per cycler) and the same order of operations as the shipped example and
// the problem file that bench/gen.py writes.

#include "reach.h"

namespace {

int cyclers;

// Every x but the z-th keeps its value.
bdd unchanged(const std::vector<bdd>& x, const std::vector<bdd>& x1, int z) {
    bdd kept = bddtrue;
    for (int i = 0; i < cyclers; ++i)
        if (i != z) kept &= bdd_apply(x[i], x1[i], bddop_biimp);
    return kept;
}

} // namespace

int main(int argc, char** argv) {
    const baseline::settings opt = baseline::parse_args(argc, argv, "milner_work CYCLERS [NODES [CACHE]]");
    const int n = cyclers = opt.size;
    baseline::start_package(opt.nodes, opt.cache);
    const baseline::state_space s(3 * n);

    std::vector<bdd> c(n), c1(n), t(n), t1(n), h(n), h1(n);
    for (int i = 0; i < n; ++i) {
        c[i] = s.x(3 * i), c1[i] = s.x1(3 * i);
        t[i] = s.x(3 * i + 1), t1[i] = s.x1(3 * i + 1);
        h[i] = s.x(3 * i + 2), h1[i] = s.x1(3 * i + 2);
    }

    bdd transitions = bddfalse;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const bdd start = (c[i] > c1[i]) & (t1[i] > t[i]) & h1[i] & unchanged(c, c1, i) &
                          unchanged(t, t1, i) & unchanged(h, h1, i);
        const bdd pass_on = (h[i] > h1[i]) & c1[j] & unchanged(c, c1, j) & unchanged(h, h1, i) &
                            unchanged(t, t1, n);
        const bdd finish = t[i] & !t1[i] & unchanged(t, t1, i) & unchanged(h, h1, n) & unchanged(c, c1, n);
        transitions |= (start | pass_on) | finish;
    }

    bdd initial = c[0] & !h[0] & !t[0];
    for (int i = 1; i < n; ++i) initial &= (!c[i]) & (!h[i]) & (!t[i]);
    bdd all_running = bddtrue;
    for (int i = 0; i < n; ++i) all_running &= t[i];
    s.solve(initial, transitions, all_running);
    return 0;
}
