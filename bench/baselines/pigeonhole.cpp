// The pigeonhole problem solved directly with BuDDy: N + 1 pigeons in N holes,
// one pigeon per hole (unsatisfiable). Same variable order and the same
// conjunctions as korvel's run of the problem file that bench/gen.py writes:
// pigeon-major variables; the clauses (every pigeon in some hole; no two
// pigeons sharing a hole) are all small, so korvel conjoins them bottom-up,
// deepest first variable first, clauses with the same first variable in
// file order, and so does this program. Reports what korvel's SAT run
// reports.

#include <bdd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "package.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: pigeonhole HOLES [NODES [CACHE]]\n");
        return 1;
    }
    const int n = std::atoi(argv[1]);
    baseline::start_package(argc > 2 ? std::atoi(argv[2]) : 1000000, argc > 3 ? std::atoi(argv[3]) : 10000);
    const int pigeons = n + 1;
    bdd_setvarnum(pigeons * n);
    auto x = [n](int p, int h) { return bdd_ithvar(p * n + h); };

    // The clauses in file order, each with the level of its first variable.
    std::vector<std::pair<int, bdd>> clauses;
    for (int p = 0; p < pigeons; ++p) {
        bdd some = x(p, 0);
        for (int h = 1; h < n; ++h) some |= x(p, h);
        clauses.emplace_back(p * n, some);
    }
    for (int h = 0; h < n; ++h)
        for (int p = 0; p < pigeons; ++p)
            for (int q = p + 1; q < pigeons; ++q) clauses.emplace_back(p * n + h, !(x(p, h) & x(q, h)));
    std::stable_sort(clauses.begin(), clauses.end(),
                     [](const std::pair<int, bdd>& a, const std::pair<int, bdd>& b) { return a.first > b.first; });

    bdd f = clauses.front().second;
    for (std::size_t i = 1; i < clauses.size(); ++i) {
        f &= clauses[i].second;
        clauses[i].second = bddfalse;
    }
    clauses.front().second = bddfalse;

    std::printf("number of nodes       : %d\n", bdd_nodecount(f));
    std::printf("number of validations : %.0f\n", bdd_satcount(f));
    if (f != bddfalse) {
        const bdd one = bdd_satone(f);
        for (int v = 0; v < pigeons * n; ++v) std::putchar((one & bdd_ithvar(v)) == bddfalse ? '0' : '1');
        std::printf("\nSATISFIABLE\n");
    } else {
        std::printf("UNSATISFIABLE\n");
    }
    return 0;
}
