// The simplified circuit against the file's, simulated side by side from
// the same initial states under the same inputs: every signal that the
// image keeps must have the value of its image in every reachable state,
// and the properties and constraints theirs. Counterfeit merges (an
// uninitialised latch and its copy, a signal equal only in the states a
// constraint rules out) show up as a difference.

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/simplifying/simplify.h"
#include "aiger/simplifying/simulation.h"
#include "model_builder.h"

namespace {

using aiger_test::builder;

using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::no_literal;
using korvel::aiger::pattern_word;
using korvel::aiger::simplified_circuit;
using korvel::aiger::word_of;

// A random model with planted equivalences: latches copied (as they are or
// inverted, so with the opposite reset), gates built twice with their
// operands swapped, latches that keep their reset value.
model planted_model(std::mt19937& rng, bool with_constraint) {
    builder b;
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::vector<literal> pool = {0};
    for (unsigned k = below(4); k > 0; --k) pool.push_back(b.input());
    struct origin {
        literal latch;
        int copy_of;  // index into latches, or -1
        bool inverted;
    };
    std::vector<origin> latches;
    for (unsigned k = 1 + below(5); k > 0; --k) {
        literal resets[] = {0, 1, 2};
        literal reset = resets[below(3)];
        int copy_of = latches.empty() || below(2) ? -1 : static_cast<int>(below(static_cast<unsigned>(latches.size())));
        bool inverted = copy_of >= 0 && below(2);
        if (copy_of >= 0) {
            literal first = b.m.latches[static_cast<std::size_t>(copy_of)].reset;
            reset = first > 1 ? 2 : first ^ static_cast<literal>(inverted);
        }
        latches.push_back({b.latch(reset), copy_of, inverted});
        pool.push_back(latches.back().latch);
    }
    auto pick = [&] { return pool[below(static_cast<unsigned>(pool.size()))] ^ below(2); };
    for (unsigned k = 2 + below(25); k > 0; --k) {
        unsigned shape = below(10);
        if (shape < 2) {
            pool.push_back(b.xor_(pick(), pick()));
        } else if (shape < 4 && b.m.and_count() > 0) {
            const korvel::aiger::and_gate& g = b.m.ands[below(b.m.and_count())];
            pool.push_back(b.and_(g.rhs1, g.rhs0));
        } else {
            pool.push_back(b.and_(pick(), pick()));
        }
    }
    for (const origin& l : latches) {
        if (l.copy_of < 0) {
            b.set_next(l.latch, below(5) == 0 ? l.latch : pick());
        } else {
            literal next = b.m.latches[static_cast<std::size_t>(l.copy_of)].next;
            b.set_next(l.latch, next ^ static_cast<literal>(l.inverted));
        }
    }
    // Copies take their originals' next states only once these are set.
    for (const origin& l : latches) {
        if (l.copy_of < 0) continue;
        literal next = b.m.latches[static_cast<std::size_t>(l.copy_of)].next;
        b.set_next(l.latch, next ^ static_cast<literal>(l.inverted));
    }
    b.m.bad.push_back(pick());
    if (below(4) == 0) b.m.bad.push_back(pick());
    if (with_constraint) b.m.constraints.push_back(pick());
    b.finish();
    return b.m;
}

// Runs of 64 patterns each from the initial states; fails at the first
// reachable state where file and circuit disagree.
void expect_same_behaviour(const model& file, const simplified_circuit& s, std::mt19937_64& rng) {
    const model& c = s.circuit;
    std::vector<literal> properties = file.bad;
    bool never_final = true;
    for (literal p : s.properties) never_final = never_final && p == 0;
    for (int run = 0; run < 8; ++run) {
        std::vector<pattern_word> f(file.max_variable() + 1), w(c.max_variable() + 1);
        for (std::uint32_t k = 0; k < file.latch_count(); ++k) {
            literal reset = file.latches[k].reset;
            f[file.latch_variable(k)] = reset == 0 ? 0 : reset == 1 ? ~pattern_word{0} : rng();
        }
        for (std::uint32_t k = 0; k < c.latch_count(); ++k) w[c.latch_variable(k)] = f[file.latch_variable(c.latch_in_file(k))];
        pattern_word reachable = ~pattern_word{0};
        for (int step = 0; step < 12 && reachable != 0; ++step) {
            for (std::uint32_t k = 0; k < file.input_count; ++k) f[file.input_variable(k)] = rng();
            for (std::uint32_t k = 0; k < c.input_count; ++k) w[c.input_variable(k)] = f[file.input_variable(c.input_in_file(k))];
            korvel::aiger::simulate_gates(file, f);
            korvel::aiger::simulate_gates(c, w);
            for (std::uint32_t var = 0; var <= file.max_variable(); ++var) {
                if (s.image[var] == no_literal) continue;
                ASSERT_EQ(f[var] & reachable, word_of(w, s.image[var]) & reachable) << "variable " << var << ", step " << step;
            }
            for (std::size_t k = 0; k < properties.size(); ++k)
                ASSERT_EQ(word_of(f, properties[k]) & reachable, word_of(w, s.properties[k]) & reachable) << "step " << step;
            pattern_word file_constraints = ~pattern_word{0}, circuit_constraints = ~pattern_word{0};
            for (literal k : file.constraints) file_constraints &= word_of(f, k);
            for (literal k : c.constraints) circuit_constraints &= word_of(w, k);
            if (!never_final) {
                ASSERT_EQ(file_constraints & reachable, circuit_constraints & reachable) << "step " << step;
            }
            reachable &= file_constraints;
            std::vector<pattern_word> next_f = korvel::aiger::next_latch_words(file, f);
            std::vector<pattern_word> next_w = korvel::aiger::next_latch_words(c, w);
            for (std::uint32_t k = 0; k < file.latch_count(); ++k) f[file.latch_variable(k)] = next_f[k];
            for (std::uint32_t k = 0; k < c.latch_count(); ++k) w[c.latch_variable(k)] = next_w[k];
        }
    }
}

TEST(simplify, the_simplified_circuit_behaves_as_the_file_in_every_reachable_state) {
    std::mt19937 rng(37);
    std::mt19937_64 patterns(38);
    std::uint32_t merged = 0, constant = 0, duplicates = 0;
    for (int k = 0; k < 400; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        model m = planted_model(rng, k % 3 == 2);
        korvel::aiger::simplify_options options;
        // Every fourth model with a limit that the induction may run into:
        // what it writes must be sound all the same.
        if (k % 4 == 3) options.conflict_limit = k % 8;
        simplified_circuit s = korvel::aiger::simplify(m, m.bad, options);
        expect_same_behaviour(m, s, patterns);
        if (HasFailure()) return;
        merged += s.summary.merged_latches + s.summary.merged_gates;
        constant += s.summary.constant_latches;
        duplicates += s.summary.duplicate_gates;
    }
    // The planted equivalences were found, so the check above saw merges.
    EXPECT_GT(merged, 150u);
    EXPECT_GT(constant, 20u);
    EXPECT_GT(duplicates, 100u);
}

TEST(simplify, copies_are_merged_but_an_uninitialised_latch_is_not_its_copy) {
    builder b;
    literal in = b.input();
    literal a = b.latch(0), a_copy = b.latch(1);  // a_copy is always not a
    literal u = b.latch(2), u_copy = b.latch(2);  // free initial values
    literal g = b.and_(a, in), g_swapped = b.and_(in, a);
    b.set_next(a, b.xor_(a, in));
    b.set_next(a_copy, korvel::aiger::negate(b.m.latches[0].next));
    literal uu = b.and_(u, in);
    b.set_next(u, uu);
    b.set_next(u_copy, b.and_(u_copy, in));
    b.m.bad.push_back(b.and_(g, korvel::aiger::negate(g_swapped)));
    b.m.bad.push_back(b.and_(a_copy, b.and_(u, u_copy)));
    b.finish();
    simplified_circuit s = korvel::aiger::simplify(b.m, b.m.bad, {});
    EXPECT_TRUE(s.summary.correspondence_complete);
    // g and g_swapped are one gate, so the first property is false.
    EXPECT_EQ(s.properties[0], 0u);
    EXPECT_EQ(s.summary.merged_latches, 1u);
    EXPECT_EQ(s.image[b.m.latch_variable(1)], s.image[b.m.latch_variable(0)] ^ 1u);
    literal image_u = s.image[b.m.latch_variable(2)], image_u_copy = s.image[b.m.latch_variable(3)];
    EXPECT_NE(image_u, no_literal);
    EXPECT_NE(image_u_copy, no_literal);
    EXPECT_NE(image_u, image_u_copy);
}

TEST(simplify, a_signal_equal_only_where_a_constraint_prunes_stays) {
    // x = in in every state that meets the constraint (in), yet x differs
    // from in where the constraint fails: merging them would change what
    // the constraint reads.
    builder b;
    literal in = b.input();
    literal l = b.latch(0);
    b.set_next(l, 1);
    literal x = b.or_(in, l);  // in, or true once l is set
    b.m.constraints.push_back(in);
    b.m.bad.push_back(b.and_(x, korvel::aiger::negate(in)));
    b.finish();
    simplified_circuit s = korvel::aiger::simplify(b.m, b.m.bad, {});
    std::mt19937_64 patterns(1);
    expect_same_behaviour(b.m, s, patterns);
    EXPECT_NE(s.properties[0], 0u);
}

} // namespace
