// The order korvel-cnf declares variables in, and the order it writes the
// clauses in.

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnf/circuit_order.h"
#include "cnf/clause_sequence.h"
#include "cnf/cnf_formula.h"
#include "cnf/variable_order.h"

namespace {

using korvel::cnf::cnf_formula;

cnf_formula formula(long long variables, const std::vector<std::vector<int>>& clauses) {
    cnf_formula f;
    f.header({variables, static_cast<long long>(clauses.size())});
    for (const auto& c : clauses) f.clause(c);
    return f;
}

// For each clause, last place minus first place of its variables in order.
std::vector<int> spans(const cnf_formula& f, const std::vector<int>& order) {
    std::vector<int> place(order.size() + 1);
    for (std::size_t p = 0; p < order.size(); ++p) place[static_cast<std::size_t>(order[p])] = static_cast<int>(p);
    std::vector<int> result;
    for (std::size_t k = 0; k < f.clause_count(); ++k) {
        int low = static_cast<int>(order.size()), high = -1;
        for (const int literal : f.literals(k)) {
            low = std::min(low, place[static_cast<std::size_t>(std::abs(literal))]);
            high = std::max(high, place[static_cast<std::size_t>(std::abs(literal))]);
        }
        result.push_back(high - low);
    }
    return result;
}

bool is_permutation_of_all(const std::vector<int>& order, long long variables) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<std::size_t>(variables));
    std::iota(all.begin(), all.end(), 1);
    return sorted == all;
}

TEST(VariableOrder, BringsTheVariablesOfEachClauseTogether) {
    // Chains and a ring numbered out of turn: in the file's order their
    // clauses reach far. Laid along its length a chain has every clause on
    // neighbours; a ring, cut open or folded, spans twice its clauses less 2.
    std::vector<std::vector<int>> chain;
    const std::vector<int> scrambled = {1, 9, 4, 7, 2, 10, 5, 8, 3, 6};
    for (std::size_t k = 0; k + 1 < scrambled.size(); ++k) chain.push_back({-scrambled[k], scrambled[k + 1]});
    std::vector<std::vector<int>> ring = chain;
    ring.push_back({-6, 1});
    // Two chains and a variable in no clause (11).
    const std::vector<std::vector<int>> apart = {{1, 3}, {3, 5}, {5, 7}, {2, 4}, {4, 6}, {6, 8}};

    const struct {
        const char* what;
        long long variables;
        std::vector<std::vector<int>> clauses;
        int least_span;
    } cases[] = {
        {"a chain", 10, chain, 9},
        {"a ring", 10, ring, 18},
        {"two chains side by side", 11, apart, 6},
    };
    for (const auto& c : cases) {
        const cnf_formula f = formula(c.variables, c.clauses);
        const std::vector<int> order = korvel::cnf::centre_of_gravity_order(f);
        ASSERT_TRUE(is_permutation_of_all(order, c.variables)) << c.what;
        const std::vector<int> widths = spans(f, order);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.least_span) << c.what;
        EXPECT_EQ(order, korvel::cnf::centre_of_gravity_order(f)) << c.what << ": the same every time";
    }
}

TEST(VariableOrder, NamesEveryVariableOnceWhateverTheClauses) {
    // Repeated literals, tautologies, unit and empty clauses, unused variables.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const int variables = 1 + static_cast<int>(random() % 30);
        std::vector<std::vector<int>> clauses(random() % 40);
        for (auto& c : clauses) {
            c.resize(random() % 5);
            for (int& literal : c)
                literal = static_cast<int>(1 + random() % static_cast<unsigned>(variables)) * (random() % 2 ? 1 : -1);
        }
        const cnf_formula f = formula(variables, clauses);
        EXPECT_TRUE(is_permutation_of_all(korvel::cnf::centre_of_gravity_order(f), variables)) << "round " << round;
    }
    EXPECT_TRUE(korvel::cnf::centre_of_gravity_order(formula(0, {{}})).empty());
}

TEST(ClauseSequence, FollowsTheFirstThenTheLastVariableOfEachClause) {
    // Order x3 x1 x2 x4: places 0 1 2 3.
    const std::vector<int> order = {3, 1, 2, 4};
    const cnf_formula f = formula(4, {{4, 2}, {1, -4}, {2, -1}, {}, {-3, 4}, {3}, {1, 2}});
    // First, last place: (2,3) (1,3) (1,2) empty (0,3) (0,0) (1,2).
    const std::vector<std::size_t> expected = {3, 5, 4, 2, 6, 1, 0};
    EXPECT_EQ(korvel::cnf::clause_sequence(f, order), expected);
}

TEST(CircuitOrder, WalksTheCircuitFromItsOutputsLargerInputFirst) {
    // x4 = x1 and x2; x5 = x3 or x4; x6 = x5 and not x1; x6 holds. Fan-in
    // trees: x4 3, x5 5, x6 7. From x6: x5 before x1, and below x5 the
    // and gate x4 before x3.
    // The or gate is the and gate with its output and inputs negated.
    const std::vector<std::vector<int>> clauses = {
        {4, -1, -2}, {-4, 1},  {-4, 2},  {-5, 3, 4}, {5, -3}, {5, -4},
        {6, -5, 1},  {-6, 5}, {-6, -1}, {6},
    };
    const std::optional<std::vector<int>> order = korvel::cnf::circuit_order(formula(6, clauses));
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(*order, (std::vector<int>{1, 2, 4, 3, 5, 6}));
    // Three gates among seven variables: not read as a circuit.
    EXPECT_FALSE(korvel::cnf::circuit_order(formula(7, clauses)).has_value());
}

TEST(CircuitOrder, ReadsOnlyWholeDefinitionsNumberedAsACircuit) {
    const struct {
        const char* what;
        std::vector<std::vector<int>> clauses;
        std::size_t gates;
    } cases[] = {
        {"and gate", {{3, -1, -2}, {-3, 1}, {-3, 2}}, 1},
        {"a two-literal clause missing", {{3, -1, -2}, {-3, 1}}, 0},
        {"output numbered below its inputs", {{1, -2, -3}, {-1, 2}, {-1, 3}}, 0},
        {"the output among its own inputs", {{3, -3, -2}, {-3, 3}, {-3, 2}}, 0},
        {"defined twice: the first counts", {{3, -1, -2}, {-3, 1}, {-3, 2}, {-3, 1, 2}, {3, -1}, {3, -2}}, 1},
    };
    for (const auto& c : cases) {
        const auto gates = korvel::cnf::gate_definitions(formula(3, c.clauses));
        ASSERT_EQ(gates.size(), c.gates) << c.what;
        if (c.gates == 1) {
            EXPECT_EQ(gates[0].output, 3) << c.what;
            EXPECT_EQ(gates[0].inputs, (std::vector<int>{1, 2})) << c.what;
        }
    }
}

TEST(CircuitOrder, FollowsADeepCircuitWithoutRecursion) {
    // A chain of 200,000 gates, each reading the two below it: fan-in trees
    // beyond any double, and a walk as deep as the chain.
    const int variables = 200000;
    std::vector<std::vector<int>> clauses;
    for (int g = 3; g <= variables; ++g) {
        clauses.push_back({g, -(g - 1), -(g - 2)});
        clauses.push_back({-g, g - 1});
        clauses.push_back({-g, g - 2});
    }
    const std::optional<std::vector<int>> order = korvel::cnf::circuit_order(formula(variables, clauses));
    ASSERT_TRUE(order.has_value());
    ASSERT_TRUE(is_permutation_of_all(*order, variables));
    EXPECT_EQ(order->back(), variables);
}

} // namespace
