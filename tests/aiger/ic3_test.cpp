// IC3 against small models explored state by state: its verdict is the
// breadth-first search's, its counterexamples replay, and its proofs pass
// the invariant check, which is itself fed broken invariants.

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/certificate/invariant_check.h"
#include "aiger/ic3/ic3.h"
#include "model_builder.h"
#include "model_oracle.h"

namespace {

using aiger_test::builder;
using aiger_test::expect_replays;
using aiger_test::properties_of;
using aiger_test::shortest_depth;
using aiger_test::some_model;
using korvel::aiger::check_invariant;
using korvel::aiger::clauses_excluding;
using korvel::aiger::cube;
using korvel::aiger::ic3;
using korvel::aiger::ic3_options;
using korvel::aiger::invariant_flaw;
using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::negate;

using clauses = std::vector<std::vector<literal>>;


const std::function<bool()> never = [] { return false; };

// Every verdict against the breadth-first search, under several settings
// of the generalization: none of them may change an answer.
TEST(ic3, answers_as_the_breadth_first_search_does) {
    const ic3_options settings[] = {
        {},                                                                  // the defaults
        {/*ctg_limit=*/0, /*ctg_depth=*/1, /*failed_drops=*/0, /*join=*/false},  // plain literal dropping
        {/*ctg_limit=*/3, /*ctg_depth=*/2, /*failed_drops=*/1, /*join=*/true},   // joins, deeper blocking
    };
    for (const ic3_options& options : settings) {
        std::mt19937 rng(53);
        int proved = 0, refuted = 0;
        for (int k = 0; k < 400; ++k) {
            SCOPED_TRACE("model " + std::to_string(k));
            const model m = some_model(rng, k);
            const int depth = shortest_depth(m);
            ic3 engine(m, properties_of(m), options);
            const ic3::result result = engine.run(never);
            if (depth >= 0) {
                ASSERT_EQ(result, ic3::result::counterexample);
                EXPECT_GE(engine.counterexample().inputs.size(), static_cast<std::size_t>(depth) + 1);
                expect_replays(m, engine.counterexample());
                ++refuted;
            } else {
                ASSERT_EQ(result, ic3::result::proved);
                EXPECT_EQ(check_invariant(m, properties_of(m), clauses_excluding(engine.invariant())), invariant_flaw::none);
                ++proved;
            }
            if (HasFailure()) return;
        }
        EXPECT_GT(proved, 30);
        EXPECT_GT(refuted, 200);
    }
}

// A run stopped at once keeps nothing unsound and goes on when asked.
TEST(ic3, a_stopped_run_goes_on_to_the_same_answer) {
    std::mt19937 rng(59);
    int stopped = 0;
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = some_model(rng, k);
        ic3 engine(m, properties_of(m));
        int calls = 0;
        const std::function<bool()> soon = [&] { return ++calls > 2; };
        ic3::result result = engine.run(soon);
        if (result == ic3::result::stopped) {
            ++stopped;
            result = engine.run(never);
        }
        EXPECT_EQ(result == ic3::result::counterexample, shortest_depth(m) >= 0);
        if (result == ic3::result::proved) {
            EXPECT_EQ(check_invariant(m, properties_of(m), clauses_excluding(engine.invariant())), invariant_flaw::none);
        }
    }
    EXPECT_GT(stopped, 100);
}

// A token passed along a ring of three latches (r0 -> r1 -> r2 -> r0),
// with r0 set at the start: exactly one latch holds it, so "two latches
// hold it" is never reached. A fourth latch t toggles with an input.
//
//   r0 ---> r1 ---> r2
//    ^               |
//    +---------------+
model token_ring() {
    builder b;
    const literal toggle = b.input();
    const literal r0 = b.latch(1), r1 = b.latch(0), r2 = b.latch(0), t = b.latch(0);
    b.set_next(r0, r2);
    b.set_next(r1, r0);
    b.set_next(r2, r1);
    b.set_next(t, b.xor_(t, toggle));
    b.m.bad.push_back(b.or_(b.or_(b.and_(r0, r1), b.and_(r1, r2)), b.and_(r0, r2)));
    b.finish();
    return b.m;
}

TEST(invariant_check, tells_each_flaw_of_a_broken_invariant) {
    const model m = token_ring();
    const literal r0 = 4, r1 = 6, r2 = 8, t = 10;
    const clauses one_token = {{r0, r1, r2},  // at least one holds it
                               {negate(r0), negate(r1)}, {negate(r1), negate(r2)}, {negate(r0), negate(r2)}};
    struct case_ {
        const char* what;
        clauses invariant;
        invariant_flaw flaw;
    };
    const case_ cases[] = {
        {"exactly one token", one_token, invariant_flaw::none},
        {"at most one token: no token steps to no token, inductive too",
         {{negate(r0), negate(r1)}, {negate(r1), negate(r2)}, {negate(r0), negate(r2)}}, invariant_flaw::none},
        {"the token never at r0", {{negate(r0)}}, invariant_flaw::misses_an_initial_state},
        {"the toggled latch stays 0", {{r0, r1, r2}, {negate(r0), negate(r1)}, {negate(r1), negate(r2)},
                                       {negate(r0), negate(r2)}, {negate(t)}},
         invariant_flaw::not_inductive},
        {"the token stays at r0", {{r0}}, invariant_flaw::not_inductive},
        {"nothing at all", {}, invariant_flaw::admits_a_bad_state},
        {"at least one token, inductive but too weak", {{r0, r1, r2}}, invariant_flaw::admits_a_bad_state},
    };
    for (const case_& c : cases) EXPECT_EQ(check_invariant(m, m.bad, c.invariant), c.flaw) << c.what;
}

// Given the ring's invariant at the start, IC3 proves the property in its
// first frames with nothing to learn; without it, it learns the same.
TEST(ic3, starts_from_an_invariant_it_is_given) {
    const model m = token_ring();
    const literal r0 = 4, r1 = 6, r2 = 8;
    ic3 seeded(m, m.bad);
    seeded.assume_invariant({{negate(r0), negate(r1)}, {negate(r1), negate(r2)}, {negate(r0), negate(r2)}});
    ASSERT_EQ(seeded.run(never), ic3::result::proved);
    EXPECT_EQ(seeded.figures().obligations, 0u);
    EXPECT_EQ(check_invariant(m, m.bad, clauses_excluding(seeded.invariant())), invariant_flaw::none);

    ic3 plain(m, m.bad);
    ASSERT_EQ(plain.run(never), ic3::result::proved);
    EXPECT_GT(plain.figures().obligations, 0u);
    EXPECT_EQ(check_invariant(m, m.bad, clauses_excluding(plain.invariant())), invariant_flaw::none);
}

} // namespace
