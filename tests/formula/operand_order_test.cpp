// Combining the operands of one and, or or xor in an order of korvel's
// choosing gives the BDD of the left fold in the order given.

#include <random>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/bdd_builder.h"
#include "formula/operand_order.h"

namespace {

using sat::bdd_builder;
using sat::combine_operands;

using operand_order = bdd_package_test;

constexpr int variables = 12;

// A literal, a clause of two to four literals, a constant, or a larger
// random function: small and large operands mixed, with tops at every level.
bdd random_operand(std::mt19937& rng) {
    const auto var = [&] { return static_cast<int>(rng() % variables); };
    const auto literal = [&] { return rng() % 2 ? bdd_ithvar(var()) : bdd_nithvar(var()); };
    switch (rng() % 5) {
    case 0:
        return literal();
    case 1: {
        bdd clause = bddfalse;
        for (unsigned k = 2 + rng() % 3; k > 0; --k) clause |= literal();
        return clause;
    }
    case 2:
        return rng() % 2 ? bddtrue : bddfalse;
    default: {
        bdd f = bddfalse;
        for (int cube = 0; cube < 6; ++cube) {
            bdd c = bddtrue;
            for (int k = 0; k < 5; ++k) c &= literal();
            f = (rng() % 2 ? f | c : f ^ c);
        }
        return f;
    }
    }
}

TEST_F(operand_order, every_order_gives_the_left_fold) {
    bdd_setvarnum(variables);
    const struct {
        const char* name;
        bdd (*make)(bdd, bdd);
    } operations[] = {{"and", &bdd_builder::make_and}, {"or", &bdd_builder::make_or}, {"xor", &bdd_builder::make_xor}};
    std::mt19937 rng(13);
    for (const auto& op : operations) {
        for (std::size_t count : {1u, 2u, 3u, 7u, 40u, 200u}) {
            SCOPED_TRACE(std::string(op.name) + " of " + std::to_string(count));
            std::vector<bdd> operands;
            for (std::size_t i = 0; i < count; ++i) operands.push_back(random_operand(rng));
            // The same operand twice: xor must cancel both, wherever they land.
            if (count > 2) operands.push_back(operands[1]);
            bdd fold = operands.front();
            for (std::size_t i = 1; i < operands.size(); ++i) fold = op.make(fold, operands[i]);
            EXPECT_TRUE(combine_operands(operands, op.make) == fold);
        }
    }
}

// A chain x0 -> x1 -> ... listed from the top down. In that order each
// clause of a left fold reaches down through everything built so far and
// rebuilds it: about n * n / 2 new nodes. Bottom-up, each clause adds a few.
TEST_F(operand_order, small_operands_are_combined_from_the_bottom_up) {
    const int n = 4000;
    bdd_setvarnum(n);
    std::vector<bdd> clauses;
    for (int i = 0; i + 1 < n; ++i) clauses.push_back(bdd_nithvar(i) | bdd_ithvar(i + 1));
    bddStat before{};
    bdd_stats(&before);
    const bdd chain = combine_operands(clauses, &bdd_builder::make_and);
    bddStat after{};
    bdd_stats(&after);
    EXPECT_LT(after.produced - before.produced, 10L * n);
    bdd expected = bddtrue;
    for (int i = n - 2; i >= 0; --i) expected &= bdd_nithvar(i) | bdd_ithvar(i + 1);
    EXPECT_TRUE(chain == expected);
}

} // namespace
