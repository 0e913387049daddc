// k-induction against small models explored state by state: the first
// unsatisfiable step is found from the graph of the cone's latch states
// (the longest run of distinct states that ends in a bad one), checked to
// be no deeper than the number of states allows and never shallower than a
// counterexample, and found again when the engine is stopped by its budget
// and resumed; hand-made circuits whose induction depth is known.

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/induction/k_induction.h"
#include "aiger/simplifying/cone.h"
#include "aiger/step_values.h"
#include "model_builder.h"
#include "model_oracle.h"

namespace {

using aiger_test::bits;
using aiger_test::builder;
using aiger_test::properties_of;
using aiger_test::shortest_depth;
using aiger_test::some_model;
using korvel::aiger::k_induction;
using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::negate;
using korvel::aiger::step_values;

using result = k_induction::result;

constexpr std::uint64_t generous = 10000000;

// The latches of the cone of the properties and the constraints: the
// states that k-induction tells apart.
std::vector<std::uint32_t> cone_latches(const model& m) {
    std::vector<literal> roots = properties_of(m);
    roots.insert(roots.end(), m.constraints.begin(), m.constraints.end());
    const korvel::aiger::cone kept = korvel::aiger::cone_of(m, roots);
    std::vector<std::uint32_t> latches;
    for (std::uint32_t k = 0; k < m.latch_count(); ++k)
        if (kept.keeps(m.latch_variable(k))) latches.push_back(k);
    return latches;
}

// The depth of the first unsatisfiable step, for a cone of at most four
// latches. A step of depth k is a run of k + 1 distinct cone states, each
// of the first k with an input that meets the constraints without a bad
// state and leads to the next, the last with an input that meets the
// constraints in a bad state. A suffix of such a run is one too, so the
// first unsatisfiable depth is the number of states of the longest.
int induction_depth(const model& m) {
    const std::vector<std::uint32_t> latches = cone_latches(m);
    const std::uint32_t states = 1u << latches.size();
    std::vector<std::uint32_t> successors(states, 0);
    std::uint32_t bad = 0;
    for (std::uint32_t s = 0; s < states; ++s) {
        std::vector<bool> values(m.latch_count(), false);
        for (std::size_t k = 0; k < latches.size(); ++k) values[latches[k]] = (s >> k & 1u) != 0;
        for (std::uint32_t i = 0; i < (1u << m.input_count); ++i) {
            const step_values now(m, bits(i, m.input_count), values);
            if (!std::all_of(m.constraints.begin(), m.constraints.end(), [&](literal c) { return now(c); })) continue;
            const auto& properties = properties_of(m);
            if (std::any_of(properties.begin(), properties.end(), [&](literal p) { return now(p); })) {
                bad |= 1u << s;
                continue;
            }
            const std::vector<bool> next = now.next_latches();
            std::uint32_t t = 0;
            for (std::size_t k = 0; k < latches.size(); ++k) t |= static_cast<std::uint32_t>(next[latches[k]]) << k;
            successors[s] |= 1u << t;
        }
    }
    // starts[visited]: the states from which a run visiting exactly
    // `visited`, each once, ends in a bad state.
    std::vector<std::uint32_t> starts(std::size_t{1} << states, 0);
    int longest = 0;
    for (std::uint32_t visited = 1; visited < starts.size(); ++visited) {
        for (std::uint32_t s = 0; s < states; ++s) {
            if (!(visited >> s & 1u)) continue;
            const std::uint32_t rest = visited ^ (1u << s);
            if (rest == 0 ? (bad >> s & 1u) != 0 : (successors[s] & starts[rest]) != 0) starts[visited] |= 1u << s;
        }
        if (starts[visited] != 0) longest = std::max(longest, static_cast<int>(std::bitset<32>(visited).count()));
    }
    return longest;
}

TEST(aiger_induction, random_models_are_inductive_where_their_runs_of_distinct_states_end) {
    std::mt19937 rng(53);
    int exact = 0, deep = 0, unsafe = 0, with_pairs = 0;
    for (int k = 0; k < 500; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = some_model(rng, k);
        const std::size_t latches = cone_latches(m).size();
        const std::uint32_t bound = 1u << latches;
        k_induction induction(m, properties_of(m));
        std::uint64_t budget = generous;
        ASSERT_EQ(induction.prove_up_to(bound, budget), result::inductive);
        EXPECT_EQ(induction.checked(), induction.depth());
        // No run has more distinct states than there are.
        EXPECT_LE(induction.depth(), bound);
        // Sound: with the base refuted below the depth, the model is safe.
        const int counterexample = shortest_depth(m);
        if (counterexample >= 0) {
            EXPECT_LT(counterexample, static_cast<int>(induction.depth()));
            ++unsafe;
        }
        if (latches <= 4) {
            EXPECT_EQ(induction.depth(), static_cast<std::uint32_t>(induction_depth(m)));
            ++exact;
        }
        deep += induction.depth() >= 4;
        with_pairs += induction.distinct_pairs() > 0;
        if (HasFailure()) return;
    }
    EXPECT_GT(exact, 400);
    EXPECT_GT(deep, 50);
    EXPECT_GT(unsafe, 100);
    EXPECT_GT(with_pairs, 50);
}

// One depth at a time, a few conflicts per call, after a call with none:
// each call goes on where the last stopped and the answer is the one of a
// single call.
TEST(aiger_induction, a_proof_stopped_by_its_budget_goes_on_where_it_stopped) {
    std::mt19937 rng(59);
    int resumed = 0;
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = some_model(rng, k);
        const std::uint32_t bound = 1u << cone_latches(m).size();
        k_induction whole(m, properties_of(m));
        std::uint64_t budget = generous;
        ASSERT_EQ(whole.prove_up_to(bound, budget), result::inductive);

        k_induction stepwise(m, properties_of(m));
        std::uint64_t none = 0;
        EXPECT_EQ(stepwise.prove_up_to(bound, none), result::out_of_conflicts);
        EXPECT_EQ(stepwise.checked(), 0u);
        EXPECT_EQ(stepwise.conflicts(), 0u);
        int stopped = 0;
        for (int call = 0;; ++call) {
            ASSERT_LT(call, 100000);
            const std::uint32_t asked = stepwise.checked();
            std::uint64_t few = 2;
            const result r = stepwise.prove_up_to(asked, few);
            if (r == result::inductive) break;
            if (r == result::out_of_conflicts) {
                ++stopped;
                EXPECT_EQ(stepwise.checked(), asked);
            } else {
                ASSERT_EQ(r, result::not_inductive);
                EXPECT_EQ(stepwise.checked(), asked + 1);
            }
        }
        EXPECT_EQ(stepwise.depth(), whole.depth());
        // Asked again, a proof stays.
        std::uint64_t more = generous;
        EXPECT_EQ(stepwise.prove_up_to(bound + 5, more), result::inductive);
        EXPECT_EQ(stepwise.depth(), whole.depth());
        resumed += stopped > 0;
        if (HasFailure()) return;
    }
    EXPECT_GT(resumed, 20);
}

// A shift register fed with a constant 0 (or with an input that a
// constraint holds at 0), bad when its last bit is set:
//
//     0 -> r0 -> r1 -> ... -> r(n-1) -> bad
//
// From a free state, a 1 in r(n-1-k) is bad after k steps of "not bad",
// for k < n; after n steps every bit has been shifted in as 0.
model shift_register(std::uint32_t n, bool constrained_input) {
    builder b;
    const literal in = constrained_input ? b.input() : 0;
    std::vector<literal> bits;
    for (std::uint32_t k = 0; k < n; ++k) bits.push_back(b.latch(0));
    b.set_next(bits[0], in);
    for (std::uint32_t k = 1; k < n; ++k) b.set_next(bits[k], bits[k - 1]);
    b.m.bad.push_back(bits.back());
    if (constrained_input) b.m.constraints.push_back(negate(in));
    b.finish();
    return b.m;
}

// An n-bit counter that stays at its reset 0 and otherwise counts up while
// its enable input is set, bad at all ones:
//
//     (0)    1 -> 2 -> ... -> 2^n - 1 = bad      each state may wait (enable 0)
//
// The longest run of distinct states to the bad one starts at 1: the step
// of depth 2^n - 1 is the first unsatisfiable one. Without distinct states
// every step is satisfiable (wait at 1 as long as needed), so the engine
// must require some pair to differ. With the enable held at 1 by a
// constraint no run waits, and none needs to be told apart.
model stuck_counter(std::uint32_t n, bool always_enabled) {
    builder b;
    const literal enable = b.input();
    std::vector<literal> bits;
    for (std::uint32_t k = 0; k < n; ++k) bits.push_back(b.latch(0));
    literal nonzero = 0, all_ones = 1;
    for (literal bit : bits) {
        nonzero = b.or_(nonzero, bit);
        all_ones = b.and_(all_ones, bit);
    }
    literal carry = b.and_(enable, nonzero);
    for (literal bit : bits) {
        b.set_next(bit, b.xor_(bit, carry));
        carry = b.and_(carry, bit);
    }
    b.m.bad.push_back(all_ones);
    if (always_enabled) b.m.constraints.push_back(enable);
    b.finish();
    return b.m;
}

// bad = r(n-1) and an input that a constraint holds at 0: no bad state
// meets the constraints, and the step of depth 0 says so.
model bad_only_against_a_constraint() {
    builder b;
    const literal in = b.input();
    const literal r = b.latch(0);
    b.set_next(r, negate(r));
    b.m.bad.push_back(b.and_(r, in));
    b.m.constraints.push_back(negate(in));
    b.finish();
    return b.m;
}

TEST(aiger_induction, hand_made_circuits_are_inductive_at_their_known_depth) {
    struct case_ {
        const char* name;
        model m;
        std::uint32_t depth;
        bool needs_distinct_states;
    };
    const case_ cases[] = {
        {"shift register of 1", shift_register(1, false), 1, false},
        {"shift register of 5", shift_register(5, false), 5, false},
        {"shift register of 12", shift_register(12, false), 12, false},
        {"constrained shift register of 6", shift_register(6, true), 6, false},
        {"stuck counter of 2", stuck_counter(2, false), 3, true},
        {"stuck counter of 4", stuck_counter(4, false), 15, true},
        {"stuck counter of 4, always enabled", stuck_counter(4, true), 15, false},
        {"bad only against a constraint", bad_only_against_a_constraint(), 0, false},
    };
    for (const case_& c : cases) {
        SCOPED_TRACE(c.name);
        k_induction induction(c.m, c.m.bad);
        std::uint64_t budget = generous;
        if (c.depth > 0) {
            EXPECT_EQ(induction.prove_up_to(c.depth - 1, budget), result::not_inductive);
            EXPECT_EQ(induction.checked(), c.depth);
        }
        EXPECT_EQ(induction.prove_up_to(c.depth + 10, budget), result::inductive);
        EXPECT_EQ(induction.depth(), c.depth);
        EXPECT_EQ(induction.distinct_pairs() > 0, c.needs_distinct_states) << induction.distinct_pairs();
        EXPECT_EQ(shortest_depth(c.m), -1);
    }
}

} // namespace
