// Conjoining the parts of a formula by quantifying variables out first gives
// the BDD of the plain conjunction, and finds a narrow contradiction without
// building what lies between.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/conjoin_parts.h"
#include "formula/elimination_order.h"

namespace {

using sat::conjoin_parts;
using sat::elimination_order;

using conjoin_parts_test = bdd_package_test;

bdd literal(int var, bool positive) { return positive ? bdd_ithvar(var) : bdd_nithvar(var); }

bdd plain_conjunction(const std::vector<bdd>& parts) {
    bdd whole = bddtrue;
    for (const bdd& part : parts) whole &= part;
    return whole;
}

// Clauses of three literals over a window of neighbouring variables: narrow
// formulas for small windows, dense ones for a window of all variables;
// with many clauses mostly contradictions.
std::vector<bdd> window_clauses(std::mt19937& rng, int variables, int window, int clauses) {
    std::vector<bdd> parts;
    for (int c = 0; c < clauses; ++c) {
        const int start = static_cast<int>(rng() % static_cast<unsigned>(variables - window + 1));
        bdd clause = bddfalse;
        for (int k = 0; k < 3; ++k) clause |= literal(start + static_cast<int>(rng() % static_cast<unsigned>(window)), rng() % 2);
        parts.push_back(clause);
    }
    return parts;
}

TEST_F(conjoin_parts_test, gives_the_plain_conjunction) {
    constexpr int variables = 24;
    bdd_setvarnum(variables);
    std::mt19937 rng(7);
    for (int window : {4, 8, variables}) {
        for (int clauses : {3, 20, 60, 120, 200}) {
            SCOPED_TRACE("window " + std::to_string(window) + ", " + std::to_string(clauses) + " clauses");
            std::vector<bdd> parts = window_clauses(rng, variables, window, clauses);
            // Constants, a repeated part and a larger function among the clauses.
            parts.push_back(bddtrue);
            parts.push_back(parts.front());
            parts.push_back(bdd_ithvar(1) ^ bdd_ithvar(12) ^ bdd_ithvar(20));
            std::shuffle(parts.begin(), parts.end(), rng);
            const bdd expected = plain_conjunction(parts);
            EXPECT_TRUE(conjoin_parts(parts) == expected);
        }
    }
    EXPECT_TRUE(conjoin_parts({bdd_ithvar(0), bddfalse, bdd_ithvar(2), bdd_ithvar(3)}) == bddfalse);
    EXPECT_TRUE(conjoin_parts({bdd_ithvar(0)}) == bdd_ithvar(0));
}

// x_i = not y_i for 20 pairs, declared x1 ... x20 y1 ... y20, and x1 both
// ways: conjoined directly, the pairs build 2^20 paths before the
// contradiction meets them; taken variable by variable, x1's parts are
// false at once.
TEST_F(conjoin_parts_test, a_narrow_contradiction_is_found_without_the_whole) {
    constexpr int pairs = 20;
    bdd_setvarnum(2 * pairs);
    std::vector<bdd> parts;
    for (int i = 0; i < pairs; ++i) {
        parts.push_back(bdd_ithvar(i) | bdd_ithvar(pairs + i));
        parts.push_back(bdd_nithvar(i) | bdd_nithvar(pairs + i));
    }
    parts.push_back(bdd_ithvar(0));
    parts.push_back(bdd_nithvar(0));
    bddStat before;
    bdd_stats(&before);
    EXPECT_TRUE(conjoin_parts(parts) == bddfalse);
    bddStat after;
    bdd_stats(&after);
    EXPECT_LT(after.produced - before.produced, 1000);
}

TEST(elimination_order_test, takes_the_fewest_neighbours_first_and_refuses_wide_graphs) {
    // A star: 5 is every variable's neighbour; the leaves go first, lowest
    // number first, and the centre when it has one neighbour left.
    const std::vector<std::vector<int>> star = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
    EXPECT_EQ(elimination_order(star, 10, 64), (std::vector<int>{1, 2, 3, 4, 5}));
    // Taking a variable joins its neighbours: on the cycle 0-1-2-3-0, taking
    // 0 joins 1 and 3, which then have two neighbours each.
    const std::vector<std::vector<int>> cycle = {{0, 1}, {1, 2}, {2, 3}, {0, 3}};
    EXPECT_EQ(elimination_order(cycle, 3, 64), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(elimination_order(cycle, 2, 64));
    // A part wider than the limit, or a graph that would cost too much.
    EXPECT_FALSE(elimination_order({{0, 1, 2, 3}}, 3, 64));
    std::vector<std::vector<int>> dense;
    for (int a = 0; a < 300; ++a)
        for (int b = a + 1; b < 300; ++b) dense.push_back({a, b});
    EXPECT_FALSE(elimination_order(dense, 1000, 1));
}

} // namespace
