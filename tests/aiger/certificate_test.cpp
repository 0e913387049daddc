// Certificates of "0" answers, checked by a checker of the tests' own
// (certificate_checker.h) that shares no code with the writer: every
// engine's certificate on small models is accepted, and certificates
// broken on purpose are refused, each by the check that its flaw fails.

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/bdd_invariants/bdd_invariant.h"
#include "aiger/certificate/witness_circuit.h"
#include "aiger/checking/check.h"
#include "aiger/reading/read_aiger.h"
#include "aiger/writing/write_aiger.h"
#include "certificate_checker.h"
#include "model_builder.h"
#include "model_oracle.h"

namespace {

using aiger_test::builder;
using aiger_test::shortest_depth;
using aiger_test::some_model;
using korvel::aiger::aiger_form;
using korvel::aiger::literal;
using korvel::aiger::model;
using korvel::aiger::negate;
using korvel::aiger::safety_proof;
using korvel::aiger::witness_circuit;

std::string text_of(const model& m, aiger_form form = aiger_form::ascii) {
    std::ostringstream out;
    korvel::aiger::write_aiger(m, form, {}, out);
    return out.str();
}

certificate_checker::verdict checked(const model& m, const std::string& witness, bool any = true) {
    certificate_checker::property_choice choice;
    choice.any = any;
    return certificate_checker::check_certificate(text_of(m), "model.aag", witness, "witness", choice);
}

TEST(aiger_certificate, written_models_read_back_as_they_were) {
    std::mt19937 rng(17);
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        model m = some_model(rng, k);
        if (m.input_count > 0) m.input_names[0] = "clock enable";
        if (!m.latches.empty()) m.latch_names.back() = "=12";
        for (aiger_form form : {aiger_form::ascii, aiger_form::binary}) {
            const model back = korvel::aiger::read_aiger(text_of(m, form), "written");
            EXPECT_EQ(back.binary, form == aiger_form::binary);
            ASSERT_EQ(back.input_count, m.input_count);
            ASSERT_EQ(back.latch_count(), m.latch_count());
            for (std::uint32_t l = 0; l < m.latch_count(); ++l) {
                EXPECT_EQ(back.latches[l].next, m.latches[l].next);
                EXPECT_EQ(back.latches[l].reset, m.latches[l].reset);
            }
            ASSERT_EQ(back.and_count(), m.and_count());
            for (std::uint32_t g = 0; g < m.and_count(); ++g) {
                EXPECT_EQ(std::minmax(back.ands[g].rhs0, back.ands[g].rhs1), std::minmax(m.ands[g].rhs0, m.ands[g].rhs1));
            }
            EXPECT_EQ(back.outputs, m.outputs);
            EXPECT_EQ(back.bad, m.bad);
            EXPECT_EQ(back.constraints, m.constraints);
            EXPECT_EQ(back.input_names, m.input_names);
            EXPECT_EQ(back.latch_names, m.latch_names);
        }
    }
    // Without bad-state properties and constraints, the header of AIGER 1.0.
    builder b;
    const literal x = b.latch();
    b.set_next(x, negate(x));
    b.m.outputs.push_back(x);
    b.finish();
    EXPECT_EQ(text_of(b.m), "aag 1 0 1 1 0\n2 3\n2\n");
}

// A ring of four latches that passes one token round; bad: two tokens side
// by side. Its invariant says "at most one token": IC3's clauses, the
// reached states' BDD, or k-induction at depth 4 (two tokens side by side
// run into the bad state within three steps).
model token_ring() {
    builder b;
    const literal noise = b.input();
    std::vector<literal> ring;
    for (int k = 0; k < 4; ++k) ring.push_back(b.latch(k == 0 ? 1 : 0));
    const literal junk = b.latch(2);
    for (int k = 0; k < 4; ++k) b.set_next(ring[(k + 1) % 4], ring[k]);
    b.set_next(junk, b.xor_(junk, noise));
    b.m.bad.push_back(b.and_(ring[0], ring[1]));
    b.finish();
    return b.m;
}

// Two latches that toggle together and a third that would rise where they
// differ: the simplification merges the pair and makes the third
// constant, so the property becomes constant false, and the certificate
// is the facts alone.
model copies() {
    builder b;
    const literal toggle = b.input();
    const literal x = b.latch(), y = b.latch(), z = b.latch();
    b.set_next(x, b.xor_(x, toggle));
    b.set_next(y, b.xor_(y, toggle));
    b.set_next(z, b.or_(z, b.and_(x, negate(y))));
    b.m.bad.push_back(z);
    b.finish();
    return b.m;
}

korvel::aiger::check_result check_with(const model& m, korvel::aiger::check_engines engines, bool simplify) {
    const korvel::aiger::korvel_program no_korvel("/bin/true");
    korvel::aiger::check_options options;
    options.conversion.any_property = true;
    options.conversion.simplify = simplify;
    options.time_limit = 5;
    options.engines = engines;
    options.certificate = aiger_form::ascii;
    std::ostringstream log;
    return korvel::aiger::check(m, options, no_korvel, log);
}

// No engine here runs korvel.
korvel::aiger::check_engines only(const std::string& name) {
    korvel::aiger::check_engines e{false, false, false, false, false, false};
    if (name == "ic3") e.ic3 = true;
    if (name == "induction") e.induction = true;
    if (name == "search") e.search = true;
    return e;
}

// korvel's proof: the reached states over every latch, from korvel's
// fixpoint as the certificate computes it.
safety_proof reached_states_of(const model& m) {
    korvel::aiger::conversion_options options;
    options.any_property = true;
    safety_proof proof;
    proof.simplified = korvel::aiger::circuit_to_write(m, options);
    proof.how = safety_proof::kind::reached_states;
    const model& c = proof.simplified.circuit;
    korvel::aiger::invariant_budget budget;
    budget.diagram = true;
    const korvel::aiger::bdd_invariant found = korvel::aiger::invariant_over(c, std::vector<char>(c.latch_count(), 1), budget);
    EXPECT_EQ(found.ended, korvel::aiger::bdd_invariant::ending::finished);
    proof.reached = found.reached;
    return proof;
}

std::string written(const witness_circuit& w, aiger_form form = aiger_form::ascii) { return text_of(w.circuit, form); }

TEST(aiger_certificate, every_engine_s_certificate_is_accepted) {
    std::map<std::string, int> accepted;
    for (const char* engines : {"ic3", "induction"}) {
        for (bool simplify : {true, false}) {
            std::mt19937 rng(29);
            for (int k = 0; k < 300; ++k) {
                SCOPED_TRACE(std::string(engines) + (simplify ? "" : " unsimplified") + " model " + std::to_string(k));
                const model m = some_model(rng, k);
                const auto result = check_with(m, only(engines), simplify);
                if (!result.answered || result.witness.reached) {
                    EXPECT_TRUE(result.certificate.empty());
                    continue;
                }
                ASSERT_FALSE(result.certificate.empty());
                const certificate_checker::verdict v = checked(m, result.certificate);
                EXPECT_TRUE(v.accepted) << result.stage << ": " << v.failed_check << ": " << v.reason << "\n"
                                        << result.certificate;
                ++accepted[result.stage];
                if (HasFailure()) return;
            }
        }
    }
    EXPECT_GT(accepted["the simplification"], 10);
    EXPECT_GT(accepted["IC3"], 10);
    EXPECT_GT(accepted["k-induction"], 10);
    // korvel's reached states, in both forms.
    std::mt19937 rng(31);
    int reached = 0;
    for (int k = 0; k < 200; ++k) {
        SCOPED_TRACE("model " + std::to_string(k));
        const model m = some_model(rng, k);
        if (shortest_depth(m) >= 0) continue;
        const safety_proof proof = reached_states_of(m);
        const witness_circuit w = korvel::aiger::witness_of_proof(m, aiger_test::properties_of(m), proof);
        for (aiger_form form : {aiger_form::ascii, aiger_form::binary}) {
            const certificate_checker::verdict v = checked(m, written(w, form));
            EXPECT_TRUE(v.accepted) << v.failed_check << ": " << v.reason << "\n" << written(w);
        }
        ++reached;
    }
    EXPECT_GT(reached, 10);
}

// A four-bit counter that counts to 10 and wraps, when its enable input
// says so; bad at 12. Only 11 leads to 12, and 11 is unreachable but
// leads to itself: every depth of k-induction has a run that waits in 11,
// so only its simple-path constraints prove the property (at depth 2).
model waits_before_the_bad_state() {
    builder b;
    const literal enable = b.input();
    std::vector<literal> count;
    for (int k = 0; k < 4; ++k) count.push_back(b.latch());
    auto equals = [&](unsigned value) {
        literal all = 1;
        for (unsigned k = 0; k < 4; ++k) all = b.and_(all, count[k] ^ static_cast<literal>(~value >> k & 1u));
        return all;
    };
    const literal wrap = equals(10);
    literal carry = 1;
    for (int k = 0; k < 4; ++k) {
        const literal counted = b.and_(negate(wrap), b.xor_(count[k], carry));
        carry = b.and_(carry, count[k]);
        b.set_next(count[k], b.mux(enable, counted, count[k]));
    }
    b.m.bad.push_back(equals(12));
    b.finish();
    return b.m;
}

TEST(aiger_certificate, a_proof_that_gives_no_certificate_leaves_the_answer_to_the_next_engine) {
    const model m = waits_before_the_bad_state();
    korvel::aiger::check_engines induction = only("induction");
    const korvel::aiger::korvel_program no_korvel("/bin/true");
    korvel::aiger::check_options options;
    options.conversion.simplify = false;
    options.engines = induction;
    options.time_limit = 5;
    std::ostringstream log;
    const auto uncertified = korvel::aiger::check(m, options, no_korvel, log);
    ASSERT_TRUE(uncertified.answered) << log.str();
    EXPECT_EQ(uncertified.stage, "k-induction");

    options.certificate = aiger_form::ascii;
    log.str("");
    const auto without = korvel::aiger::check(m, options, no_korvel, log);
    EXPECT_FALSE(without.answered);
    EXPECT_TRUE(without.certificate.empty());
    EXPECT_NE(log.str().find("the step of depth 2 needs its simple-path constraints"), std::string::npos) << log.str();

    options.engines.ic3 = true;
    const auto with_ic3 = korvel::aiger::check(m, options, no_korvel, log);
    ASSERT_TRUE(with_ic3.answered);
    EXPECT_EQ(with_ic3.stage, "IC3");
    EXPECT_TRUE(checked(m, with_ic3.certificate, false).accepted);
}

// The property of a certificate rebuilt from some of its conjuncts: new
// gates after the others, and the bad-state property their negation.
void set_property(model& w, std::vector<literal> conjuncts) {
    while (conjuncts.size() > 1) {
        const literal a = conjuncts.back();
        conjuncts.pop_back();
        w.ands.push_back({conjuncts.back(), a, 0});
        conjuncts.back() = 2 * w.max_variable();
    }
    w.bad = {negate(conjuncts.empty() ? 1 : conjuncts[0])};
}

literal or_in(model& w, literal a, literal b) {
    w.ands.push_back({negate(a), negate(b), 0});
    return negate(2 * w.max_variable());
}

struct broken_case {
    const char* name;
    std::function<model()> circuit;
    // The proof, from an engine (or korvel's fixpoint), then spoilt where
    // the flaw is in the proof itself.
    std::function<safety_proof(const model&)> proof;
    std::function<void(safety_proof&)> spoil_proof;
    std::function<void(witness_circuit&)> spoil_witness;
    const char* refused_by;
};

safety_proof proof_from(const model& m, const char* engines, bool simplify) {
    const auto result = check_with(m, only(engines), simplify);
    EXPECT_TRUE(result.answered && !result.witness.reached && result.proof);
    return result.proof ? *result.proof : safety_proof{};
}

safety_proof by_ic3(const model& m) { return proof_from(m, "ic3", false); }
safety_proof by_induction(const model& m) { return proof_from(m, "induction", false); }
safety_proof by_simplification(const model& m) { return proof_from(m, "search", true); }

// Whether `lit` reads latch `k` of `w`, through any gates.
bool reads_latch(const model& w, literal lit, std::uint32_t k) {
    using korvel::aiger::variable_of;
    std::vector<std::uint32_t> stack = {variable_of(lit)};
    std::vector<char> seen(w.max_variable() + 1, 0);
    while (!stack.empty()) {
        const std::uint32_t var = stack.back();
        stack.pop_back();
        if (seen[var]) continue;
        seen[var] = 1;
        if (var == w.latch_variable(k)) return true;
        if (w.is_and(var)) {
            stack.push_back(variable_of(w.gate(var).rhs0));
            stack.push_back(variable_of(w.gate(var).rhs1));
        }
    }
    return false;
}

void nothing(safety_proof&) {}
void nothing_else(witness_circuit&) {}

// The invariant's gate nearest the property, one of its operands negated.
void flip_invariant_gate(witness_circuit& w) {
    const literal invariant = w.conjuncts.back();
    ASSERT_TRUE(w.circuit.is_and(korvel::aiger::variable_of(invariant)));
    auto& gate = w.circuit.ands[korvel::aiger::variable_of(invariant) - w.circuit.and_variable(0)];
    gate.rhs0 = negate(gate.rhs0);
}

const std::vector<broken_case>& broken_cases() {
    static const std::vector<broken_case> cases = {
        {"IC3's invariant with a gate flipped", token_ring, by_ic3, nothing, flip_invariant_gate, "base"},
        // Its first clause keeps two tokens from meeting far from the
        // bad state; its last one is the property itself.
        {"IC3's invariant without a clause", token_ring, by_ic3,
         [](safety_proof& p) { p.clauses.erase(p.clauses.begin()); }, nothing_else, "step"},
        // Every fact that ties the two copies together (their latches,
        // and the gates of their next values) left out.
        {"the simplification's facts without the copies' equivalence", copies, by_simplification, nothing,
         [](witness_circuit& w) {
             std::vector<literal> kept;
             for (literal c : w.conjuncts)
                 if (!reads_latch(w.circuit, c, 0) || !reads_latch(w.circuit, c, 1)) kept.push_back(c);
             ASSERT_LT(kept.size(), w.conjuncts.size());
             set_property(w.circuit, kept);
         },
         "step"},
        {"a latch's reset changed", token_ring, by_ic3, nothing,
         [](witness_circuit& w) { w.circuit.latches[1].reset ^= 1; }, "reset"},
        {"a latch's next-state function changed", token_ring, by_ic3, nothing,
         [](witness_circuit& w) { w.circuit.latches[2].next = negate(w.circuit.latches[2].next); }, "transition"},
        {"a constraint of the witness's own", token_ring, by_ic3, nothing,
         [](witness_circuit& w) { w.circuit.constraints.push_back(2 * w.circuit.latch_variable(4)); }, "constraints"},
        {"an invariant that admits a bad state", token_ring, by_ic3, nothing,
         [](witness_circuit& w) {
             // The file's property dropped, and the invariant widened by the
             // states where it fails.
             std::vector<literal> kept(w.conjuncts.begin() + 1, w.conjuncts.end());
             kept.back() = or_in(w.circuit, kept.back(), negate(w.conjuncts.front()));
             set_property(w.circuit, kept);
         },
         "property"},
        {"k-induction's window a state short", token_ring, by_induction,
         [](safety_proof& p) { --p.induction_depth; }, nothing_else, "step"},
        {"a reached-state BDD node with its branches swapped", token_ring, reached_states_of,
         [](safety_proof& p) { std::swap(p.reached.nodes.back().low, p.reached.nodes.back().high); }, nothing_else,
         "base"},
        {"a witness whose latches lost their names", token_ring, by_ic3, nothing,
         [](witness_circuit& w) { w.circuit.latch_names[3].clear(); }, "mapping"},
    };
    return cases;
}

TEST(aiger_certificate, broken_certificates_are_refused) {
    for (const broken_case& c : broken_cases()) {
        SCOPED_TRACE(c.name);
        const model m = c.circuit();
        safety_proof proof = c.proof(m);
        const witness_circuit sound = korvel::aiger::witness_of_proof(m, m.bad, proof);
        const certificate_checker::verdict before = checked(m, written(sound));
        ASSERT_TRUE(before.accepted) << before.failed_check << ": " << before.reason;
        c.spoil_proof(proof);
        witness_circuit broken = korvel::aiger::witness_of_proof(m, m.bad, proof);
        c.spoil_witness(broken);
        const certificate_checker::verdict after = checked(m, written(broken));
        EXPECT_FALSE(after.accepted);
        EXPECT_EQ(after.failed_check, c.refused_by) << after.reason;
    }
}

} // namespace
