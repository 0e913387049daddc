// Lights Out on an N x N board solved directly with BuDDy: a button toggles
// its light and the orthogonal neighbours; from all lights off to all lights
// on. Same variable order (row-major) and the same order of operations as the
// problem file that bench/gen.py writes.

#include "reach.h"

#include <cstdlib>

int main(int argc, char** argv) {
    const baseline::settings opt = baseline::parse_args(argc, argv, "lightsout N [NODES [CACHE]]");
    const int n = opt.size;
    baseline::start_package(opt.nodes, opt.cache);
    const baseline::state_space s(n * n);

    bdd t = bddfalse;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            bdd press = bddtrue;
            for (int a = 0; a < n; ++a)
                for (int b = 0; b < n; ++b) {
                    const int k = a * n + b;
                    const bool toggled = std::abs(a - i) + std::abs(b - j) <= 1;
                    const bdd light = toggled ? bdd_biimp(s.x1(k), !s.x(k)) : bdd_biimp(s.x(k), s.x1(k));
                    press = k == 0 ? light : press & light;
                }
            t = i == 0 && j == 0 ? press : t | press;
        }

    bdd initial = bddtrue, final_states = bddtrue;
    for (int k = 0; k < n * n; ++k) {
        initial &= !s.x(k);
        final_states &= s.x(k);
    }
    s.solve(initial, t, final_states);
    return 0;
}
