// The engines of --check against small random models explored state by
// state: the bounded search's first bad depth is the shortest and its run
// replays on the model; an abstraction that keeps the latches a proof
// needed has no bad state up to the proof's depth, yet every path of the
// model is one of its paths.

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/checking/abstraction.h"
#include "aiger/certificate/invariant_check.h"
#include "aiger/checking/bounded_search.h"
#include "aiger/checking/check.h"
#include "aiger/checking/proof_latches.h"
#include "aiger/step_values.h"
#include "model_builder.h"
#include "model_oracle.h"

namespace {

using aiger_test::builder;
using aiger_test::counting_model;
using aiger_test::expect_replays;
using aiger_test::properties_of;
using aiger_test::shortest_depth;
using aiger_test::some_model;
using korvel::aiger::bounded_search;
using korvel::aiger::circuit_trace;
using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::proof_latches;
using korvel::aiger::step_values;

constexpr std::uint32_t deepest = 24;

TEST(aiger_check, the_bounded_search_finds_the_shortest_counterexample) {
    std::mt19937 rng(41);
    int found = 0, deep = 0;
    for (int k = 0; k < 400; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = some_model(rng, k);
        const int depth = shortest_depth(m);
        bounded_search search(m, properties_of(m));
        std::uint64_t budget = 1000000;
        const bounded_search::result result = search.search_to(deepest, budget);
        if (depth >= 0 && depth <= static_cast<int>(deepest)) {
            ASSERT_EQ(result, bounded_search::result::counterexample);
            EXPECT_EQ(search.refuted_depths(), static_cast<std::uint32_t>(depth));
            EXPECT_EQ(search.counterexample().inputs.size(), static_cast<std::size_t>(depth) + 1);
            expect_replays(m, search.counterexample());
            ++found;
            deep += depth >= 2;
        } else {
            EXPECT_EQ(result, bounded_search::result::refuted);
            EXPECT_EQ(search.refuted_depths(), deepest + 1);
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(found, 150);
    EXPECT_GT(deep, 20);
}

TEST(aiger_check, a_search_stopped_by_its_budget_goes_on_where_it_stopped) {
    std::mt19937 rng(43);
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = aiger_test::random_model(rng);
        const int depth = shortest_depth(m);
        bounded_search search(m, properties_of(m));
        std::uint64_t none = 0;
        EXPECT_EQ(search.search_to(deepest, none), bounded_search::result::out_of_conflicts);
        EXPECT_EQ(search.refuted_depths(), 0u);
        std::uint64_t budget = 1000000;
        const bool reached = search.search_to(deepest, budget) == bounded_search::result::counterexample;
        EXPECT_EQ(reached, depth >= 0 && depth <= static_cast<int>(deepest));
    }
}

// The model with its properties as bad-state properties, for the
// abstraction, which reads them through its renumbering.
model with_bad(const model& m) {
    model copy = m;
    copy.bad = properties_of(m);
    copy.bad_names.assign(copy.bad.size(), {});
    copy.outputs.clear();
    copy.output_names.clear();
    return copy;
}

TEST(aiger_check, an_abstraction_with_the_latches_a_proof_needed_refutes_its_depths) {
    std::mt19937 rng(47);
    int proofs = 0, smaller = 0;
    for (int k = 0; k < 400; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = with_bad(some_model(rng, k));
        const int depth = shortest_depth(m);
        if (depth == 0) continue;
        const std::uint32_t k_asked = depth < 0 ? 12 : static_cast<std::uint32_t>(depth - 1);
        proof_latches proof(m, m.bad);
        std::uint64_t budget = 1000000;
        ASSERT_EQ(proof.refute_up_to(k_asked, budget), proof_latches::result::refuted);
        ASSERT_EQ(proof.proved_depth(), k_asked);
        const model abstract = korvel::aiger::free_latches(m, proof.needed());
        EXPECT_EQ(abstract.latch_count(), proof.needed_count());
        EXPECT_EQ(abstract.input_count, m.input_count + m.latch_count() - proof.needed_count());
        const int abstract_depth = shortest_depth(abstract);
        // No counterexample as short as the proof's depths ...
        EXPECT_TRUE(abstract_depth < 0 || abstract_depth > static_cast<int>(k_asked)) << abstract_depth;
        // ... and none of the model's lost.
        if (depth >= 0) {
            EXPECT_TRUE(abstract_depth >= 0 && abstract_depth <= depth) << abstract_depth;
        }
        if (HasFailure()) return;
        ++proofs;
        smaller += proof.needed_count() < m.latch_count();
    }
    EXPECT_GT(proofs, 100);
    EXPECT_GT(smaller, 30);
}

// A token passed along a ring of three latches, put in only when the ring
// is empty, beside latches that an input toggles: two tokens never meet,
// so a bad state that asks for that and for the toggled latches is never
// reached, and its proof needs the ring alone.
TEST(aiger_check, the_proof_keeps_the_ring_and_frees_what_it_does_not_read) {
    builder b;
    const literal in = b.input(), toggle = b.input();
    const literal r0 = b.latch(0), r1 = b.latch(0), r2 = b.latch(0);
    const literal n0 = b.latch(0), n1 = b.latch(1);
    const literal empty = b.and_(b.and_(r0 ^ 1u, r1 ^ 1u), r2 ^ 1u);
    b.set_next(r0, b.and_(in, empty));
    b.set_next(r1, r0);
    b.set_next(r2, r1);
    b.set_next(n0, b.xor_(n0, toggle));
    b.set_next(n1, b.xor_(n1, n0));
    b.m.bad.push_back(b.and_(b.and_(r0, r2), b.and_(n0, n1)));
    b.finish();
    ASSERT_EQ(shortest_depth(b.m), -1);

    proof_latches proof(b.m, b.m.bad);
    std::uint64_t budget = 100000;
    ASSERT_EQ(proof.refute_up_to(10, budget), proof_latches::result::refuted);
    EXPECT_EQ(proof.needed(), (std::vector<char>{1, 1, 1, 0, 0}));
    EXPECT_EQ(shortest_depth(korvel::aiger::free_latches(b.m, proof.needed())), -1);
}

// The whole check with one engine at a time, on models whose answer the
// breadth-first search knows: the verdict is right, and a "0" from IC3 or
// k-induction leaves its proof, which an invariant check of its own (or
// the model's own answer, for k-induction's depth) confirms. No engine
// here runs korvel.
TEST(aiger_check, a_check_by_ic3_or_k_induction_leaves_its_proof) {
    const korvel::aiger::korvel_program no_korvel("/bin/true");
    int invariants = 0, inductions = 0;
    for (const char* engine : {"ic3", "induction"}) {
        std::mt19937 rng(61);
        for (int k = 0; k < 300; ++k) {
            SCOPED_TRACE(std::string(engine) + " model " + std::to_string(k));
            const model m = some_model(rng, k);
            korvel::aiger::check_options options;
            options.conversion.any_property = true;
            // Unsimplified, so that the engines, not the simplification,
            // answer the safe models.
            options.conversion.simplify = false;
            options.time_limit = 5;
            options.engines = {false, false, false, false, false, false};
            (engine == std::string("ic3") ? options.engines.ic3 : options.engines.induction) = true;
            std::ostringstream log;
            const korvel::aiger::check_result result = korvel::aiger::check(m, options, no_korvel, log);
            if (!result.answered) continue;
            EXPECT_EQ(result.witness.reached, shortest_depth(m) >= 0) << log.str();
            if (!result.proof) continue;
            EXPECT_FALSE(result.witness.reached);
            const korvel::aiger::safety_proof& proof = *result.proof;
            if (proof.how == korvel::aiger::safety_proof::kind::induction) {
                ++inductions;
            } else if (proof.how == korvel::aiger::safety_proof::kind::clauses) {
                ++invariants;
                EXPECT_EQ(korvel::aiger::check_invariant(proof.simplified.circuit, proof.simplified.properties,
                                                         proof.clauses),
                          korvel::aiger::invariant_flaw::none);
            }
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(invariants, 20);
    EXPECT_GT(inductions, 20);
}

} // namespace
