#pragma once
// Reachability written directly against BuDDy, doing the work korvel's REACH
// run does: the image of the whole reached set per iteration (one relational
// product, then renaming next-state to current-state variables), one report
// row per growing iteration, every reached set kept, and at the fixpoint a
// shortest path to a final state found by walking back with pre-images and
// checked transition by transition.
//
// State variable k has current-state variable 2k and next-state variable
// 2k + 1, the layout korvel gives the k-th declared name.

#include <bdd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "package.h"

namespace baseline {

struct settings {
    int size;
    int nodes;
    int cache;
};

// argv: SIZE [NODES [CACHE]]
inline settings parse_args(int argc, char** argv, const char* usage) {
    if (argc < 2 || argc > 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        std::exit(1);
    }
    return {std::atoi(argv[1]), argc > 2 ? std::atoi(argv[2]) : 1000000,
            argc > 3 ? std::atoi(argv[3]) : 10000};
}

class state_space {
public:
    explicit state_space(int state_vars) : n(state_vars) {
        bdd_setvarnum(2 * n);
        std::vector<int> current(n), next(n);
        for (int k = 0; k < n; ++k) {
            current[k] = 2 * k;
            next[k] = 2 * k + 1;
        }
        current_set = bdd_makeset(current.data(), n);
        next_set = bdd_makeset(next.data(), n);
        to_current = bdd_newpair();
        bdd_setpairs(to_current, next.data(), current.data(), n);
        to_next = bdd_newpair();
        bdd_setpairs(to_next, current.data(), next.data(), n);
    }

    bdd x(int k) const { return bdd_ithvar(2 * k); }
    bdd x1(int k) const { return bdd_ithvar(2 * k + 1); }

    // Number of states in a set over the current-state variables. The
    // package counts over all variables, and in a double that overflows from
    // 1024 variables on, even for small sets; its logarithm does not.
    double states(const bdd& s) const {
        const double all = bdd_satcount(s);
        if (std::isfinite(all)) return all / std::pow(2.0, n);
        return s == bddfalse ? 0.0 : std::exp2(bdd_satcountln(s) - n);
    }

    bdd image(const bdd& from, const bdd& t) const {
        return bdd_replace(bdd_relprod(from, t, current_set), to_current);
    }
    bdd preimage(const bdd& to, const bdd& t) const {
        return bdd_relprod(bdd_replace(to, to_next), t, next_set);
    }
    bool is_transition(const bdd& from, const bdd& to, const bdd& t) const {
        return ((t & from) & bdd_replace(to, to_next)) != bddfalse;
    }
    std::string text(const bdd& state) const {
        std::string s;
        for (int k = 0; k < n; ++k) s += (state & x(k)) == bddfalse ? '0' : '1';
        return s;
    }

    // Runs the fixpoint and the path search; prints a report whose last
    // lines the benchmark runner reads.
    void solve(const bdd& initial, const bdd& t, const bdd& final_states) const {
        std::vector<bdd> reached_at{initial};
        bdd reached = initial;
        std::printf("%5d %9d %.0f\n", 0, bdd_nodecount(reached), states(reached));
        for (;;) {
            const bdd grown = reached | image(reached, t);
            if (grown == reached) break;
            reached = grown;
            reached_at.push_back(reached);
            std::printf("%5zu %9d %.0f\n", reached_at.size() - 1, bdd_nodecount(reached),
                        states(reached));
        }

        std::size_t hit = 0;
        while (hit < reached_at.size() && (reached_at[hit] & final_states) == bddfalse) ++hit;
        std::vector<bdd> path;
        if (hit < reached_at.size()) {
            path.resize(hit + 1);
            path[hit] = bdd_satoneset(final_states & reached_at[hit], current_set, bddtrue);
            for (std::size_t i = hit; i > 0; --i)
                path[i - 1] = bdd_satoneset(reached_at[i - 1] & preimage(path[i], t), current_set,
                                            bddtrue);
            bool ok = (path.front() & initial) != bddfalse && (path.back() & final_states) != bddfalse;
            for (std::size_t i = 0; ok && i + 1 < path.size(); ++i)
                ok = is_transition(path[i], path[i + 1], t);
            if (!ok) {
                std::printf("path check failed\n");
                std::exit(2);
            }
            for (std::size_t i = 0; i < path.size(); ++i)
                std::printf("%5zu %s\n", i, text(path[i]).c_str());
        }
        std::printf("reachable states: %.0f\n", states(reached));
        std::printf("reachable final states: %.0f\n", states(reached & final_states));
        std::printf("path transitions: %d\n", path.empty() ? -1 : static_cast<int>(path.size()) - 1);
    }

private:
    int n;
    bdd current_set;
    bdd next_set;
    bddPair* to_current;
    bddPair* to_next;
};

} // namespace baseline
