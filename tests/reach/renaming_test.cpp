// The variable exchanges against their definition: one bdd_compose per
// substitution, pair by pair in ascending order of the key.

#include <map>
#include <random>
#include <vector>

#include "bdd_fixture.h"
#include "reach/reach_algorithm.h"

namespace {

struct layout {
    const char* what;
    // The keys are C string pointers, so the map orders them by address, not by spelling. No check
    // depends on that order, because compose_chains sorts again by variable number.
    std::map<const char*, std::pair<int, int>> pairs;  // name: current, next
};

// Compose chains, built from the maps as given, not from the solver.
struct compose_chains {
    std::map<int, int> current_to_next;
    // One past the last paired variable, so 6 for three pairs; the package must hold it, hence the
    // size of 2 * pairs + 1 in the test.
    int spare;

    explicit compose_chains(const layout& l) : spare(2 * static_cast<int>(l.pairs.size())) {
        for (const auto& entry : l.pairs) current_to_next[entry.second.first] = entry.second.second;
    }

    // Puts the current-state variable c in the place of n, pair by pair. This equals a
    // simultaneous renaming only while f is free of the current-state variables: x0 & !x1 would
    // collapse to false.
    bdd next_to_current(bdd f) const {
        for (const auto& [c, n] : current_to_next) f = bdd_compose(f, bdd_ithvar(c), n);
        return f;
    }
    bdd current_to_next_of(bdd f) const {
        // Inverting the map makes the chain run in ascending next-state order; the crossed pair
        // gives 1, 2, 5.
        std::map<int, int> inverse;
        for (const auto& [c, n] : current_to_next) inverse[n] = c;
        for (const auto& [n, c] : inverse) f = bdd_compose(f, bdd_ithvar(n), c);
        return f;
    }
    bdd swap(bdd f) const {
        for (const auto& [c, n] : current_to_next) {
            if (c >= n) continue;
            // The spare keeps c apart while n moves into its place, otherwise the two would merge.
            // With c = 0, n = 1 and spare = 6, x0 & !x1 becomes x6 & !x1, then x6 & !x0, then x1 &
            // !x0. f must not contain the spare itself.
            f = bdd_compose(f, bdd_ithvar(spare), c);
            f = bdd_compose(f, bdd_ithvar(c), n);
            f = bdd_compose(f, bdd_ithvar(n), spare);
        }
        return f;
    }
};

// A random function of the given variables, as a union of minterms.
bdd random_function(const std::vector<int>& vars, std::mt19937& random) {
    bdd f = bddfalse;
    // Each variable takes one bit of m, so the list must be shorter than the width of unsigned;
    // three variables give 8 minterms, six give 64.
    const unsigned minterms = 1u << vars.size();
    for (unsigned m = 0; m < minterms; ++m) {
        if (random() % 2 == 0) continue;
        bdd term = bddtrue;
        for (std::size_t k = 0; k < vars.size(); ++k)
            term &= (m >> k) & 1 ? bdd_ithvar(vars[k]) : bdd_nithvar(vars[k]);
        f |= term;
    }
    return f;
}

using renaming_test = bdd_package_test;

TEST_F(renaming_test, each_exchange_equals_its_compose_chain) {
    const std::vector<layout> layouts = {
        {"pairs side by side", {{"a", {0, 1}}, {"b", {2, 3}}, {"c", {4, 5}}}},
        // b's current copy lies below its next copy: the swap leaves b alone.
        {"crossed pair", {{"a", {0, 1}}, {"b", {3, 2}}, {"c", {4, 5}}}},
        {"copies far apart", {{"a", {0, 4}}, {"b", {1, 5}}, {"c", {2, 3}}}},
    };
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(20240601);
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.what);
        bdd_setvarnum(2 * static_cast<int>(l.pairs.size()) + 1);
        sat::variable_map variables0, variables1;
        std::vector<int> current, next, both;
        for (const auto& [name, numbers] : l.pairs) {
            variables0.add(name, numbers.first);
            variables1.add(name, numbers.second);
            current.push_back(numbers.first);
            next.push_back(numbers.second);
            both.push_back(numbers.first);
            both.push_back(numbers.second);
        }
        const sat::ReachAlgorithm solver(bddfalse, bddfalse, bddfalse, variables0, variables1);
        const compose_chains chains(l);
        for (int round = 0; round < 25; ++round) {
            const bdd over_next = random_function(next, random);
            const bdd over_current = random_function(current, random);
            const bdd over_both = random_function(both, random);
            EXPECT_EQ(solver.rename_next_to_current(over_next), chains.next_to_current(over_next));
            EXPECT_EQ(solver.rename_current_to_next(over_current),
                      chains.current_to_next_of(over_current));
            EXPECT_EQ(solver.swap_current_next(over_both), chains.swap(over_both));
        }
    }
}

TEST_F(renaming_test, renaming_keeps_variables_outside_the_pairs) {
    // A name declared twice leaves variables 4 and 5 to no name; the spare is 6.
    bdd_setvarnum(7);
    sat::variable_map variables0, variables1;
    variables0.add("a", 0);
    variables0.add("b", 2);
    variables1.add("a", 1);
    variables1.add("b", 3);
    const sat::ReachAlgorithm solver(bddfalse, bddfalse, bddfalse, variables0, variables1);
    // Variables 4 and 6 belong to no pair and must come through untouched, while 1 becomes 0.
    const bdd f = bdd_ithvar(1) & !bdd_ithvar(4) & bdd_ithvar(6);
    EXPECT_EQ(solver.rename_next_to_current(f), bdd_ithvar(0) & !bdd_ithvar(4) & bdd_ithvar(6));
    // Both directions in one function: 0 becomes 1 and 3 becomes 2, with the unpaired 5 kept. A
    // second swap must restore g.
    const bdd g = bdd_ithvar(0) & !bdd_ithvar(3) & bdd_ithvar(5);
    EXPECT_EQ(solver.swap_current_next(g), bdd_ithvar(1) & !bdd_ithvar(2) & bdd_ithvar(5));
    EXPECT_EQ(solver.swap_current_next(solver.swap_current_next(g)), g);
}

} // namespace
