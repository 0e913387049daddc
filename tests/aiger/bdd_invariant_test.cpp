// Invariants from korvel's fixpoint over part of a circuit, against small
// models explored state by state: every clause holds in every state of
// every run on which the constraints hold; without constraints the clauses
// allow exactly the kept latches' values that the abstraction reaches; and
// the budget ends a run without an invariant.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/bdd_invariants/bdd_invariant.h"
#include "aiger/step_values.h"
#include "model_builder.h"
#include "model_oracle.h"

namespace {

using aiger_test::bits;
using aiger_test::builder;
using aiger_test::number;
using aiger_test::some_model;
using korvel::aiger::bdd_invariant;
using korvel::aiger::invariant_budget;
using korvel::aiger::invariant_over;
using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::step_values;
using clauses = std::vector<std::vector<literal>>;
using ending = bdd_invariant::ending;

// The latches' values, bit k for latch k, in every state that some run
// reaches on which the constraints hold at every step, the last included.
std::set<std::uint32_t> constrained_reachable(const model& m) {
    auto allowed = [&](std::uint32_t s, std::uint32_t i) {
        const step_values now(m, bits(i, m.input_count), bits(s, m.latch_count()));
        for (literal c : m.constraints)
            if (!now(c)) return false;
        return true;
    };
    auto some_input_allowed = [&](std::uint32_t s) {
        for (std::uint32_t i = 0; i < (1u << m.input_count); ++i)
            if (allowed(s, i)) return true;
        return false;
    };
    std::set<std::uint32_t> seen;
    std::vector<std::uint32_t> frontier;
    for (std::uint32_t s = 0; s < (1u << m.latch_count()); ++s) {
        bool initial = true;
        for (std::uint32_t k = 0; k < m.latch_count(); ++k)
            if (m.latches[k].reset <= 1 && (s >> k & 1u) != m.latches[k].reset) initial = false;
        if (initial && some_input_allowed(s) && seen.insert(s).second) frontier.push_back(s);
    }
    while (!frontier.empty()) {
        const std::uint32_t s = frontier.back();
        frontier.pop_back();
        for (std::uint32_t i = 0; i < (1u << m.input_count); ++i) {
            if (!allowed(s, i)) continue;
            const std::uint32_t after = number(step_values(m, bits(i, m.input_count), bits(s, m.latch_count())).next_latches());
            if (some_input_allowed(after) && seen.insert(after).second) frontier.push_back(after);
        }
    }
    return seen;
}

std::vector<std::uint32_t> kept_latches(const std::vector<char>& kept) {
    std::vector<std::uint32_t> latches;
    for (std::uint32_t k = 0; k < kept.size(); ++k)
        if (kept[k]) latches.push_back(k);
    return latches;
}

// The kept latches' values, bit j for the j-th kept latch, that the
// abstraction reaches when the other latches take any value at every step
// (as inputs); the model has no constraints.
std::set<std::uint32_t> abstraction_reachable(const model& m, const std::vector<char>& kept) {
    const std::vector<std::uint32_t> held = kept_latches(kept);
    std::vector<std::uint32_t> freed;
    for (std::uint32_t k = 0; k < m.latch_count(); ++k)
        if (!kept[k]) freed.push_back(k);
    auto latch_state = [&](std::uint32_t projection, std::uint32_t free_values) {
        std::vector<bool> latches(m.latch_count());
        for (std::size_t j = 0; j < held.size(); ++j) latches[held[j]] = (projection >> j & 1u) != 0;
        for (std::size_t j = 0; j < freed.size(); ++j) latches[freed[j]] = (free_values >> j & 1u) != 0;
        return latches;
    };
    auto project = [&](const std::vector<bool>& latches) {
        std::uint32_t projection = 0;
        for (std::size_t j = 0; j < held.size(); ++j) projection |= static_cast<std::uint32_t>(latches[held[j]]) << j;
        return projection;
    };
    std::set<std::uint32_t> seen;
    std::vector<std::uint32_t> frontier;
    for (std::uint32_t p = 0; p < (1u << held.size()); ++p) {
        bool initial = true;
        for (std::size_t j = 0; j < held.size(); ++j) {
            const literal reset = m.latches[held[j]].reset;
            if (reset <= 1 && (p >> j & 1u) != reset) initial = false;
        }
        if (initial && seen.insert(p).second) frontier.push_back(p);
    }
    while (!frontier.empty()) {
        const std::uint32_t p = frontier.back();
        frontier.pop_back();
        for (std::uint32_t f = 0; f < (1u << freed.size()); ++f)
            for (std::uint32_t i = 0; i < (1u << m.input_count); ++i) {
                const step_values now(m, bits(i, m.input_count), latch_state(p, f));
                const std::uint32_t after = project(now.next_latches());
                if (seen.insert(after).second) frontier.push_back(after);
            }
    }
    return seen;
}

bool holds(const model& m, const std::vector<literal>& clause, const std::vector<bool>& latches) {
    for (literal lit : clause) {
        const std::uint32_t k = korvel::aiger::variable_of(lit) - 1 - m.input_count;
        if (latches[k] != korvel::aiger::is_negated(lit)) return true;
    }
    return false;
}

// The kept latches' values, bit j for the j-th kept latch, that satisfy
// every clause.
std::set<std::uint32_t> allowed_by(const model& m, const clauses& invariant, const std::vector<char>& kept) {
    const std::vector<std::uint32_t> held = kept_latches(kept);
    std::set<std::uint32_t> allowed;
    for (std::uint32_t p = 0; p < (1u << held.size()); ++p) {
        std::vector<bool> latches(m.latch_count());
        for (std::size_t j = 0; j < held.size(); ++j) latches[held[j]] = (p >> j & 1u) != 0;
        bool all = true;
        for (const std::vector<literal>& clause : invariant) all = all && holds(m, clause, latches);
        if (all) allowed.insert(p);
    }
    return allowed;
}

// Every literal is a kept latch's.
void expect_over_kept_latches(const model& m, const clauses& invariant, const std::vector<char>& kept) {
    for (const std::vector<literal>& clause : invariant)
        for (literal lit : clause) {
            const std::uint32_t var = korvel::aiger::variable_of(lit);
            ASSERT_TRUE(m.is_latch(var)) << lit;
            EXPECT_TRUE(kept[var - 1 - m.input_count]) << lit;
        }
}

std::vector<char> random_kept(std::mt19937& rng, const model& m) {
    std::vector<char> kept(m.latch_count(), 1);
    if (rng() % 4 == 0) return kept;
    for (char& k : kept) k = static_cast<char>(rng() % 2);
    return kept;
}

// Names that the problem format cannot take as they stand, or that clash
// with the writer's own names and with each other: the invariant must name
// the circuit's latches all the same.
void give_awkward_names(std::mt19937& rng, model& m) {
    static const char* const pool[] = {"", "x", "x1", "x0", "l0", "l1", "i0", "g7", "true", "false1", "9lives",
                                       "a b", "no_state", "q", "q", "q_2_"};
    auto name = [&] { return std::string(pool[rng() % std::size(pool)]); };
    for (std::string& n : m.input_names) n = name();
    for (std::string& n : m.latch_names) n = name();
}

// Three to eight latches whose next states read a gate of four nested
// multiplexers: its formula has 46 leaves, and read by two latches it
// becomes a state variable of the written problem, which the invariant
// quantifies out as it does the inputs.
model shared_gate_model(std::mt19937& rng) {
    builder b;
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::vector<literal> signals;
    for (unsigned k = below(3); k > 0; --k) signals.push_back(b.input());
    std::vector<literal> latches;
    for (unsigned k = 3 + below(6); k > 0; --k) {
        const literal resets[] = {0, 1, 2};
        latches.push_back(b.latch(resets[below(3)]));
        signals.push_back(latches.back());
    }
    auto pick = [&] { return signals[below(static_cast<unsigned>(signals.size()))] ^ below(2); };
    literal shared = pick();
    for (int level = 0; level < 4; ++level) shared = b.mux(shared, pick(), pick());
    for (std::size_t k = 0; k < latches.size(); ++k) {
        literal next = pick();
        if (k < 2 || below(3) == 0) next = b.xor_(shared ^ below(2), next);
        else if (below(2) == 0) next = b.and_(pick(), next);
        b.set_next(latches[k], next);
    }
    b.m.bad.push_back(pick());
    if (below(4) == 0) b.m.constraints.push_back(b.or_(pick(), pick()));
    b.finish();
    return b.m;
}

model any_model(std::mt19937& rng, int k) { return k % 3 == 2 ? shared_gate_model(rng) : some_model(rng, k); }

TEST(bdd_invariant, every_clause_holds_in_every_state_of_a_constrained_run) {
    std::mt19937 rng(61);
    int with_clauses = 0, constrained = 0;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        model m = any_model(rng, k);
        if (k % 2) give_awkward_names(rng, m);
        const std::vector<char> kept = random_kept(rng, m);
        const bdd_invariant found = invariant_over(m, kept, {});
        ASSERT_EQ(found.ended, ending::finished);
        expect_over_kept_latches(m, found.clauses, kept);
        for (std::uint32_t s : constrained_reachable(m))
            for (const std::vector<literal>& clause : found.clauses)
                ASSERT_TRUE(holds(m, clause, bits(s, m.latch_count()))) << "state " << s;
        with_clauses += !found.clauses.empty();
        constrained += !m.constraints.empty();
    }
    EXPECT_GT(with_clauses, 60);
    EXPECT_GT(constrained, 40);
}

TEST(bdd_invariant, without_constraints_the_clauses_allow_exactly_what_the_abstraction_reaches) {
    std::mt19937 rng(67);
    int every_latch = 0, some_excluded = 0;
    for (int k = 0; k < 300; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        model m = any_model(rng, k);
        m.constraints.clear();
        m.constraint_names.clear();
        if (k % 2) give_awkward_names(rng, m);
        // Every fourth keeps every latch: the reachable latch states.
        const std::vector<char> kept = k % 4 == 0 ? std::vector<char>(m.latch_count(), 1) : random_kept(rng, m);
        const bdd_invariant found = invariant_over(m, kept, {});
        ASSERT_EQ(found.ended, ending::finished);
        expect_over_kept_latches(m, found.clauses, kept);
        const std::set<std::uint32_t> reached = abstraction_reachable(m, kept);
        ASSERT_EQ(allowed_by(m, found.clauses, kept), reached);
        every_latch += kept == std::vector<char>(m.latch_count(), 1);
        some_excluded += reached.size() < (1u << kept_latches(kept).size());
    }
    EXPECT_GT(every_latch, 75);
    EXPECT_GT(some_excluded, 100);
}

// A token passes round a ring of three latches, starting at l0:
//
//     +-> l0 --> l1 --> l2 --+
//     |                      |
//     +----------------------+
//
// Reachable (l0 l1 l2): 100, 010, 001. The clauses exclude the ring with
// no token, 000, and with two or three, 110, 101, 011, 111.
model token_ring() {
    builder b;
    const literal l0 = b.latch(1), l1 = b.latch(0), l2 = b.latch(0);
    b.set_next(l0, l2);
    b.set_next(l1, l0);
    b.set_next(l2, l1);
    b.m.bad.push_back(b.and_(l0, l1));
    b.finish();
    return b.m;
}

// a and b toggle, starting apart, so they always differ; c takes an input.
model toggles_and_input() {
    builder b;
    const literal in = b.input();
    const literal a = b.latch(0), bl = b.latch(1), c = b.latch(0);
    b.set_next(a, a ^ 1u);
    b.set_next(bl, bl ^ 1u);
    b.set_next(c, in);
    b.finish();
    return b.m;
}

// a takes an input that a constraint holds at 0.
model constrained_input() {
    builder b;
    const literal in = b.input();
    const literal a = b.latch(0);
    b.set_next(a, in);
    b.m.constraints.push_back(in ^ 1u);
    b.finish();
    return b.m;
}

// b toggles and a follows it, but the constraint (b is 0) ends every run
// before b reaches 1: a never leaves 0.
model constraint_ends_runs() {
    builder b;
    const literal a = b.latch(0), bl = b.latch(0);
    b.set_next(a, bl);
    b.set_next(bl, bl ^ 1u);
    b.m.constraints.push_back(bl ^ 1u);
    b.finish();
    return b.m;
}

TEST(bdd_invariant, hand_made_models_have_the_invariants_drawn) {
    struct hand_case {
        const char* name;
        model m;
        std::vector<char> kept;
        // The kept latches' values allowed, bit j for the j-th kept latch.
        std::set<std::uint32_t> allowed;
    };
    const hand_case cases[] = {
        {"the ring: one token", token_ring(), {1, 1, 1}, {1, 2, 4}},
        // Freed, l2 may hand l0 a token at any step: nothing is left.
        {"the ring without l2", token_ring(), {1, 1, 0}, {0, 1, 2, 3}},
        {"the ring without l1", token_ring(), {1, 0, 1}, {0, 1, 2, 3}},
        {"toggles: a and b differ", toggles_and_input(), {1, 1, 0}, {1, 2}},
        {"toggles: c is free", toggles_and_input(), {1, 1, 1}, {1, 2, 5, 6}},
        {"toggles: no latch kept", toggles_and_input(), {0, 0, 0}, {0}},
        {"the constraint holds the input at 0", constrained_input(), {1}, {0}},
        {"the constraint ends runs", constraint_ends_runs(), {1, 0}, {0}},
    };
    for (const hand_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bdd_invariant found = invariant_over(c.m, c.kept, {});
        ASSERT_EQ(found.ended, ending::finished);
        expect_over_kept_latches(c.m, found.clauses, c.kept);
        EXPECT_EQ(allowed_by(c.m, found.clauses, c.kept), c.allowed);
        EXPECT_EQ(found.clauses.empty(), c.allowed.size() == (1u << kept_latches(c.kept).size()));
    }
}

// The ring's fixpoint takes three images (the third adds nothing), and its
// set has four paths to false in any order of its three variables.
TEST(bdd_invariant, the_budget_ends_a_run_without_an_invariant) {
    struct budget_case {
        const char* name;
        invariant_budget budget;
        ending ended;
        std::size_t clause_count;
    };
    auto budget = [](long work, int image_steps, std::size_t max_clauses) {
        invariant_budget b;
        b.work = work;
        b.image_steps = image_steps;
        b.max_clauses = max_clauses;
        return b;
    };
    const invariant_budget plenty;
    const budget_case cases[] = {
        {"plenty", plenty, ending::finished, 4},
        {"no work", budget(0, plenty.image_steps, plenty.max_clauses), ending::budget_spent, 0},
        {"little work", budget(20, plenty.image_steps, plenty.max_clauses), ending::budget_spent, 0},
        {"no image", budget(plenty.work, 0, plenty.max_clauses), ending::budget_spent, 0},
        {"two images", budget(plenty.work, 2, plenty.max_clauses), ending::budget_spent, 0},
        {"three images", budget(plenty.work, 3, plenty.max_clauses), ending::finished, 4},
        {"no clause", budget(plenty.work, plenty.image_steps, 0), ending::too_many_clauses, 0},
        {"three clauses", budget(plenty.work, plenty.image_steps, 3), ending::too_many_clauses, 0},
        {"four clauses", budget(plenty.work, plenty.image_steps, 4), ending::finished, 4},
    };
    const model ring = token_ring();
    for (const budget_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bdd_invariant found = invariant_over(ring, {1, 1, 1}, c.budget);
        EXPECT_EQ(found.ended, c.ended);
        EXPECT_EQ(found.clauses.size(), c.clause_count);
        if (c.ended != ending::budget_spent) {
            EXPECT_EQ(found.image_steps, 3);
        }
        EXPECT_GE(found.cpu_seconds, 0);
    }
}

TEST(bdd_invariant, a_circuit_always_gives_the_same_invariant) {
    std::mt19937 rng(71);
    for (int k = 0; k < 20; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = shared_gate_model(rng);
        const std::vector<char> every(m.latch_count(), 1);
        const bdd_invariant first = invariant_over(m, every, {});
        const bdd_invariant second = invariant_over(m, every, {});
        EXPECT_EQ(first.ended, second.ended);
        EXPECT_EQ(first.clauses, second.clauses);
        EXPECT_EQ(first.image_steps, second.image_steps);
        EXPECT_EQ(first.reached_nodes, second.reached_nodes);
    }
}

} // namespace
