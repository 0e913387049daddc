// N dining philosophers solved directly with BuDDy: one move per transition
// (take the left fork when free, the right fork when free and the left one is
// held, put both down), from everybody empty-handed to the deadlock where
// everybody holds the left fork (N moves). Same variable order (left, right
// per philosopher) and the same order of operations as the problem file that
// bench/gen.py writes.

#include "reach.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The move of one philosopher: the given parts, then every variable not in
// `changed` keeps its value, in declaration order.
bdd moving(const baseline::state_space& s, int vars, std::initializer_list<int> changed,
           std::initializer_list<bdd> parts) {
    bdd move = bddtrue;
    bool first = true;
    for (const bdd& p : parts) {
        move = first ? p : move & p;
        first = false;
    }
    for (int k = 0; k < vars; ++k)
        if (std::find(changed.begin(), changed.end(), k) == changed.end())
            move &= bdd_biimp(s.x(k), s.x1(k));
    return move;
}

} // namespace

int main(int argc, char** argv) {
    const baseline::settings opt = baseline::parse_args(argc, argv, "philosophers N [NODES [CACHE]]");
    const int n = opt.size;
    baseline::start_package(opt.nodes, opt.cache);
    const baseline::state_space s(2 * n);
    // philosopher i: left fork held is variable 2i, right fork held 2i + 1
    auto left = [](int i) { return 2 * i; };
    auto right = [](int i) { return 2 * i + 1; };

    bdd t = bddfalse;
    for (int i = 0; i < n; ++i) {
        const int before = (i + n - 1) % n, after = (i + 1) % n;
        const bdd take_left = moving(s, 2 * n, {left(i)}, {!s.x(left(i)), !s.x(right(before)), s.x1(left(i))});
        const bdd take_right = moving(s, 2 * n, {right(i)},
                                      {s.x(left(i)), !s.x(right(i)), !s.x(left(after)), s.x1(right(i))});
        const bdd put_down = moving(s, 2 * n, {left(i), right(i)},
                                    {s.x(left(i)), s.x(right(i)), !s.x1(left(i)), !s.x1(right(i))});
        const bdd moves = (take_left | take_right) | put_down;
        t = i == 0 ? moves : t | moves;
    }

    bdd initial = bddtrue, final_states = bddtrue;
    for (int k = 0; k < 2 * n; ++k) initial &= !s.x(k);
    for (int i = 0; i < n; ++i) final_states &= s.x(left(i)) & !s.x(right(i));
    s.solve(initial, t, final_states);
    return 0;
}
