// Picking and printing assignments over very many variables: the same
// answers as narrowing the satone cube one map variable at a time, in
// time linear in the number of variables.

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bdd_fixture.h"
#include "driver/large_stack.h"
#include "formula/assignments.h"
#include "formula/exact_count.h"

namespace {

using many_variables = bdd_package_test;

// The definition: the satone path, then, when f has more than one
// assignment over vars, each map variable in name order set to 1 unless the
// cube fixes it to 0; a digit per map variable in number order.
bdd reference_pick(const bdd& f, const sat::variable_map& vars) {
    bdd picked = bdd_satone(f);
    std::vector<std::pair<std::string, int>> in_name_order;
    for (const auto& [number, name] : vars.by_index()) in_name_order.emplace_back(name, number);
    std::sort(in_name_order.begin(), in_name_order.end());
    if (sat::count_assignments(f, vars) > 1)
        for (const auto& entry : in_name_order) {
            const bdd narrowed = picked & bdd_ithvar(entry.second);
            if (narrowed != bddfalse) picked = narrowed;
        }
    return picked;
}

std::string reference_digits(const bdd& f, const sat::variable_map& vars) {
    if (!(sat::count_assignments(f, vars) > 0)) return {};
    const bdd picked = reference_pick(f, vars);
    std::string digits;
    for (const auto& entry : vars.by_index())
        digits += (picked & bdd_ithvar(entry.first)) == bddfalse ? '0' : '1';
    return digits;
}

// A random function of six variables: each of the 64 minterms in or out.
bdd random_function(std::mt19937& random) {
    bdd f = bddfalse;
    for (int minterm = 0; minterm < 64; ++minterm) {
        if (random() % 2 == 0) continue;
        bdd cube = bddtrue;
        for (int var = 0; var < 6; ++var) cube &= (minterm >> var & 1) ? bdd_ithvar(var) : bdd_nithvar(var);
        f |= cube;
    }
    return f;
}

TEST_F(many_variables, agrees_with_narrowing_one_variable_at_a_time) {
    bdd_setvarnum(6);
    sat::variable_map all({"a", "b", "c", "d", "e", "f"});
    // Current-state copies of a two-copy layout: the odd numbers are unnamed.
    sat::variable_map even;
    even.add("p", 0);
    even.add("q", 2);
    even.add("r", 4);
    // Name order against number order.
    sat::variable_map reversed;
    reversed.add("z", 1);
    reversed.add("a", 3);
    reversed.add("m", 5);

    std::mt19937 random(20261215);
    std::vector<bdd> functions = {bddtrue, bddfalse, bdd_ithvar(5), bdd_nithvar(0) & bdd_ithvar(3)};
    for (int i = 0; i < 300; ++i) functions.push_back(random_function(random));
    for (const bdd& f : functions)
        for (const sat::variable_map* vars : {&all, &even, &reversed}) {
            EXPECT_TRUE(sat::pick_assignment(f, *vars) == reference_pick(f, *vars));
            EXPECT_EQ(sat::assignment_string(f, *vars), reference_digits(f, *vars));
        }
}

TEST_F(many_variables, a_hundred_thousand_variables_take_linear_time) {
    // x0 -> x1 -> ... -> x(n-1), built from the bottom: n + 1 models, the
    // satone path all zeros down to the last variable, which it leaves free.
    // The package recurses once per level: this needs the run's stack.
    constexpr int n = 100000;
    korvel::run_on_large_stack([&] {
        bdd_setvarnum(n);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back("x" + std::to_string(i));
        const sat::variable_map vars(names);
        bdd chain = bddtrue;
        for (int i = n - 2; i >= 0; --i) chain = (bdd_nithvar(i) | bdd_ithvar(i + 1)) & chain;

        EXPECT_EQ(sat::count_assignments(chain, vars), n + 1);
        EXPECT_EQ(sat::assignment_string(chain, vars), std::string(n - 1, '0') + "1");
        const bdd picked = sat::pick_assignment(chain, vars);
        EXPECT_EQ(bdd_nodecount(picked), n);
        EXPECT_TRUE(bdd_imp(picked, chain) == bddtrue);
        return 0;
    });
}

} // namespace
