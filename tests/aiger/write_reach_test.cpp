// Written problems, read back by korvel's own reader: once the variables of
// the named gates are quantified away, the initial states, the transition
// relation and the final states must be exactly what the model says,
// computed here straight from the gates.

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <bdd.h>

#include "aiger/model.h"
#include "aiger/writing/write_reach.h"
#include "model_builder.h"
#include "bdd_fixture.h"
#include "formula/model_count.h"
#include "reach/transition_count.h"
#include "reader/read_problem.h"

namespace {

using aiger_test::builder;
using aiger_test::random_model;

using korvel::aiger::literal;
using korvel::aiger::model;

// The writer alone, over the circuit as it stands: its simplification has
// tests of its own.
korvel::aiger::conversion_options as_it_stands() {
    korvel::aiger::conversion_options options;
    options.simplify = false;
    return options;
}

std::string written(const model& m, const korvel::aiger::conversion_options& options = as_it_stands()) {
    std::ostringstream out;
    korvel::aiger::write_reach(m, options, out);
    return out.str();
}

class written_problem : public bdd_package_test {
protected:
    // Reads the written text into record and checks it against the model.
    void check(const model& m, const korvel::aiger::conversion_options& options) {
        std::string text = written(m, options);
        SCOPED_TRACE(text);
        sat::parse_result record;
        std::istringstream in(text);
        sat::read_problem(in, "w.txt", sat::blank_skipper(';'), record);
        ASSERT_TRUE(record.has_initial_state && record.has_transition_relation && record.has_final_state);

        const sat::variable_map& current = record.builder.variables0;
        const sat::variable_map& next = record.builder.variables1;
        // Without symbols the inputs are i0_, i1_, ... and the latches l0_, ...
        std::vector<bdd> value(m.max_variable() + 1, bddfalse);
        std::vector<std::string> state_names;
        for (std::uint32_t k = 0; k < m.input_count; ++k) state_names.push_back("i" + std::to_string(k) + "_");
        for (std::uint32_t k = 0; k < m.latch_count(); ++k) state_names.push_back("l" + std::to_string(k) + "_");
        // A variable outside the cone is not written: it gets a variable of
        // its own here, which what is written cannot mention, so it shows
        // wherever a written formula should have depended on it.
        std::vector<char> written_state(state_names.size(), 1);
        for (std::size_t k = 0; k < state_names.size(); ++k) {
            int number = current.index_of(state_names[k]);
            if (number < 0) {
                ASSERT_FALSE(options.whole_model) << state_names[k];
                written_state[k] = 0;
                number = bdd_varnum();
                bdd_extvarnum(1);
            }
            value[k + 1] = bdd_ithvar(number);
        }
        for (std::uint32_t k = 0; k < m.and_count(); ++k) {
            const korvel::aiger::and_gate& g = m.ands[k];
            value[m.and_variable(k)] = eval(value, g.rhs0) & eval(value, g.rhs1);
        }
        bdd gate_cube = bddtrue;
        for (const auto& [number, name] : current.by_index()) {
            if (std::find(state_names.begin(), state_names.end(), name) == state_names.end())
                gate_cube &= bdd_ithvar(number);
        }

        bdd constraint = bddtrue;
        for (literal c : m.constraints) constraint &= eval(value, c);
        bdd initial = constraint;
        bdd transition = constraint;
        for (std::uint32_t k = 0; k < m.latch_count(); ++k) {
            if (!written_state[m.input_count + k]) continue;
            bdd own = value[m.latch_variable(k)];
            if (m.latches[k].reset == 0) initial &= !own;
            if (m.latches[k].reset == 1) initial &= own;
            bdd own_next = bdd_ithvar(next.index_of(state_names[m.input_count + k]));
            transition &= bdd_apply(own_next, eval(value, m.latches[k].next), bddop_biimp);
        }
        const std::vector<literal>& properties = m.bad.empty() ? m.outputs : m.bad;
        bdd bad = bddfalse;
        if (options.any_property) {
            for (literal p : properties) bad |= eval(value, p);
        } else {
            bad = eval(value, properties[options.property]);
        }

        EXPECT_TRUE(bdd_exist(record.initial_state, gate_cube) == initial);
        EXPECT_TRUE(bdd_exist(record.whole_transition_relation(), gate_cube) == transition);
        // Counted from the parts, latch functions and gate definitions
        // quantified out one by one, as from the whole relation.
        EXPECT_EQ(sat::transition_count_text(record.transition_parts, current, next),
                  sat::model_counter(sat::counted_levels(current, next)).count_text(record.whole_transition_relation()));
        EXPECT_TRUE(bdd_exist(record.whole_final_state(), gate_cube) == (bad & constraint));
    }

    static bdd eval(const std::vector<bdd>& value, literal lit) {
        bdd v = value[korvel::aiger::variable_of(lit)];
        return korvel::aiger::is_negated(lit) ? !v : v;
    }
};

TEST_F(written_problem, random_models_mean_what_the_gates_say) {
    std::mt19937 rng(15);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        model m = random_model(rng);
        korvel::aiger::conversion_options options = as_it_stands();
        const std::vector<literal>& properties = m.bad.empty() ? m.outputs : m.bad;
        options.any_property = properties.size() > 1 && k % 2 == 0;
        options.property = options.any_property ? 0 : static_cast<std::uint32_t>(properties.size() - 1);
        for (bool whole_model : {false, true}) {
            options.whole_model = whole_model;
            check(m, options);
            if (HasFailure()) return;
            restart_package();
        }
    }
}

// A ripple-carry adder of free inputs into latches: every carry is read by
// the next sum bit and by the next carry, so it gets a name; the sums'
// exclusive ors read each input once.
model adder(unsigned bits) {
    builder b;
    std::vector<literal> a, c, s;
    for (unsigned k = 0; k < bits; ++k) a.push_back(b.input());
    for (unsigned k = 0; k < bits; ++k) c.push_back(b.input());
    for (unsigned k = 0; k < bits; ++k) s.push_back(b.latch());
    literal carry = 0;
    for (unsigned k = 0; k < bits; ++k) {
        literal t = b.xor_(a[k], c[k]);
        b.set_next(s[k], b.xor_(t, carry));
        carry = b.or_(b.and_(a[k], c[k]), b.and_(t, carry));
    }
    literal all = 1;
    for (literal bit : s) all = b.and_(all, bit);
    b.m.bad.push_back(all);
    b.finish();
    return b.m;
}

TEST_F(written_problem, an_adder_is_written_in_size_linear_in_its_gates) {
    std::size_t previous_size = 0;
    for (unsigned bits : {16u, 32u, 64u}) {
        model m = adder(bits);
        std::string text = written(m);
        // The carries are read by a sum bit and by the next carry. The
        // carry in is 0, so c1 has three leaves; every carry adds four to
        // the one before, so c2 to c8 (31) are repeated, c9 (35) gets a
        // name, and from then on every eighth carry, which has 33 leaves
        // over the named one: c9, c17, ... up to c(n-2). The last, c(n-1),
        // has one reader, and the half sums, two leaves each, are repeated.
        unsigned named = (bits - 3) / 8;
        std::string counted = " and " + std::to_string(named) + (named == 1 ? " named AND gate\n" : " named AND gates\n");
        EXPECT_NE(text.find(counted), std::string::npos) << bits;
        EXPECT_LT(text.size(), 40 * m.and_count() + 3000) << bits;
        if (previous_size > 0) {
            EXPECT_LT(text.size(), previous_size * 2 + 1000) << bits;
        }
        previous_size = text.size();
    }
    check(adder(64), as_it_stands());
}

// Each rung reads both gates of the rung before: written as trees, rung k
// would be 2^k leaves long.
model ladder(int rungs) {
    builder b;
    literal x = b.input(), y = b.input();
    literal q = b.latch();
    for (int rung = 0; rung < rungs; ++rung) {
        literal next_x = b.and_(x, korvel::aiger::negate(y));
        y = b.and_(korvel::aiger::negate(x), y ^ static_cast<literal>(rung % 2));
        x = next_x;
    }
    b.set_next(q, x);
    b.m.bad.push_back(b.and_(q, y));
    b.finish();
    return b.m;
}

TEST_F(written_problem, a_ladder_of_shared_gates_stays_linear) {
    std::size_t half = written(ladder(250)).size();
    std::size_t full = written(ladder(500)).size();
    EXPECT_LT(full, 2 * half + half / 10) << half << " " << full;
    EXPECT_LT(full, 500u * 1000u);
    check(ladder(500), as_it_stands());
}

TEST_F(written_problem, xor_chains_multiplexers_and_disjunctions_read_as_such) {
    builder b;
    literal x = b.input(), y = b.input(), z = b.input(), s = b.input();
    literal q = b.latch();
    b.set_next(q, b.xor_(b.xor_(x, y), korvel::aiger::negate(z)));
    b.m.bad.push_back(b.mux(s, b.or_(x, b.or_(y, z)), q));
    b.finish();
    std::string text = written(b.m);
    EXPECT_NE(text.find("(iff l0_1 (not (xor i0_ i1_ i2_)))"), std::string::npos) << text;
    EXPECT_NE(text.find(":final_state (or (and i3_ (or i0_ i1_ i2_)) (and (not i3_) l0_))"), std::string::npos)
        << text;
    check(b.m, as_it_stands());
}

TEST_F(written_problem, constant_gates_and_operands_are_folded) {
    builder b;
    literal x = b.input(), y = b.input();
    literal p = b.latch(), q = b.latch();
    literal never = b.and_(y, korvel::aiger::negate(y));
    b.set_next(p, b.and_(x, never));                   // false
    b.set_next(q, b.xor_(x, korvel::aiger::negate(never)));    // x xor true
    b.m.bad.push_back(b.and_(b.and_(p, 1), korvel::aiger::negate(b.and_(q, never))));  // p and not false
    b.finish();
    std::string text = written(b.m);
    EXPECT_NE(text.find("(iff l0_1 false)"), std::string::npos) << text;
    EXPECT_NE(text.find("(iff l1_1 (not i0_))"), std::string::npos) << text;
    EXPECT_NE(text.find(":final_state l0_\n"), std::string::npos) << text;
    check(b.m, as_it_stands());
}

// The property reads l2, which reads l1 a step earlier, which reads the
// input a: they stay, however many steps apart. The latch l3 and the input
// b only feed each other and read l2; the gate w is read by l3 alone.
TEST_F(written_problem, the_cone_keeps_what_the_property_reads_through_any_number_of_steps) {
    builder b;
    literal a = b.input(), c = b.input();
    literal l1 = b.latch(), l2 = b.latch(), l3 = b.latch();
    b.set_next(l1, a);
    b.set_next(l2, b.and_(l1, korvel::aiger::negate(l2)));
    literal w = b.and_(l3, c);
    b.set_next(l3, b.xor_(w, l2));
    b.m.bad.push_back(l2);
    b.finish();

    std::string text = written(b.m);
    EXPECT_NE(text.find(":variables (i0_ l0_ l1_)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; Cone of influence: dropped 1 input, 1 latch and 4 AND gates\n"), std::string::npos)
        << text;
    check(b.m, as_it_stands());

    korvel::aiger::conversion_options whole = as_it_stands();
    whole.whole_model = true;
    text = written(b.m, whole);
    EXPECT_NE(text.find("i1_"), std::string::npos) << text;
    EXPECT_NE(text.find("l2_"), std::string::npos) << text;
    EXPECT_NE(text.find("(--no-cone)"), std::string::npos) << text;

    // A constant property reads nothing: no state is left (as in circuits
    // whose one output is the constant false).
    korvel::aiger::conversion_options second = as_it_stands();
    second.property = 1;
    b.m.bad.push_back(0);
    b.finish();
    text = written(b.m, second);
    EXPECT_NE(text.find(":variables (no_state)\n"), std::string::npos) << text;
    EXPECT_NE(text.find(":final_state false\n"), std::string::npos) << text;
    restart_package();
    check(b.m, second);

    // A constraint that reads l3 brings it back, and b with it.
    b.m.constraints.push_back(korvel::aiger::negate(l3));
    b.finish();
    text = written(b.m);
    EXPECT_NE(text.find("; Cone of influence: dropped 0 inputs, 0 latches and 0 AND gates\n"), std::string::npos)
        << text;
    restart_package();
    check(b.m, as_it_stands());
}

TEST(write_reach, property_choices_outside_the_model_are_refused) {
    builder b;
    b.latch();
    b.finish();
    try {
        written(b.m);
        ADD_FAILURE() << "accepted";
    } catch (const korvel::aiger::conversion_error& e) {
        EXPECT_STREQ(e.what(), "the model has no bad-state property and no output: nothing to check");
    }
    b.m.outputs = {2, 3};
    b.finish();
    korvel::aiger::conversion_options options = as_it_stands();
    options.property = 2;
    try {
        written(b.m, options);
        ADD_FAILURE() << "accepted";
    } catch (const korvel::aiger::conversion_error& e) {
        EXPECT_STREQ(e.what(), "there is no output 2: the model has 2, counted from 0");
    }
}

} // namespace
