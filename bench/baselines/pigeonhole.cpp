// The pigeonhole problem solved directly with BuDDy: N + 1 pigeons in N holes,
// one pigeon per hole (unsatisfiable). Same variable order and order of
// operations as the problem file that bench/gen.py writes: pigeon-major
// variables; every pigeon in some hole, then hole by hole no two pigeons
// sharing it. Reports what korvel's SAT run reports.

#include <bdd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

    bdd f = bddtrue;
    bool first = true;
    auto conjoin = [&](const bdd& g) {
        f = first ? g : f & g;
        first = false;
    };
    for (int p = 0; p < pigeons; ++p) {
        bdd some = x(p, 0);
        for (int h = 1; h < n; ++h) some |= x(p, h);
        conjoin(some);
    }
    for (int h = 0; h < n; ++h)
        for (int p = 0; p < pigeons; ++p)
            for (int q = p + 1; q < pigeons; ++q) conjoin(!(x(p, h) & x(q, h)));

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
