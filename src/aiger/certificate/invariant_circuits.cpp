#include "aiger/certificate/invariant_circuits.h"

#include <stdexcept>

namespace korvel::aiger {
namespace {

std::vector<literal> latches_of(const model& c, const signals& s) {
    std::vector<literal> lits;
    for (std::uint32_t k = 0; k < c.latch_count(); ++k) lits.push_back(s.of(2 * c.latch_variable(k)));
    return lits;
}

std::vector<literal> inputs_of(const model& c, const signals& s) {
    std::vector<literal> lits;
    for (std::uint32_t k = 0; k < c.input_count; ++k) lits.push_back(s.of(2 * c.input_variable(k)));
    return lits;
}

literal clauses_circuit(aig_builder& b, const std::vector<std::vector<literal>>& clauses, const signals& proved) {
    std::vector<literal> each;
    for (const std::vector<literal>& clause : clauses) {
        std::vector<literal> none_holds;
        for (literal lit : clause) none_holds.push_back(negate(proved.of(lit)));
        each.push_back(negate(b.and_all(none_holds)));
    }
    return b.and_all(each);
}

// A multiplexer per node, its children's first.
literal diagram_circuit(aig_builder& b, const latch_diagram& d, const signals& proved) {
    std::vector<literal> value = {0, 1};
    for (const latch_diagram::node& n : d.nodes) {
        if (n.low >= value.size() || n.high >= value.size())
            throw std::logic_error("internal error: a BDD node before its children");
        value.push_back(b.ite(proved.of(n.latch), value[n.high], value[n.low]));
    }
    if (d.root >= value.size()) throw std::logic_error("internal error: a BDD's root is no node");
    return value[d.root];
}

// The latches of `c` (as `latches`, one per latch) at their reset values;
// an uninitialised latch may be anything.
literal initial(aig_builder& b, const model& c, const std::vector<literal>& latches) {
    std::vector<literal> at_reset;
    for (std::uint32_t k = 0; k < c.latch_count(); ++k) {
        const literal reset = c.latches[k].reset;
        if (reset <= 1) at_reset.push_back(reset == 1 ? latches[k] : negate(latches[k]));
    }
    return b.and_all(at_reset);
}

// k-induction's proof at depth k: the last k - 1 states of `c`, with the
// inputs that left them, in latches of the witness's own; slot j holds
// the state j steps back and is valid once j steps were taken.
literal window_circuit(aig_builder& b, const model& c, const std::vector<literal>& properties, std::uint32_t depth,
                       const signals& now) {
    if (depth < 2) return 1;
    std::vector<literal> conditions;
    const std::vector<literal> current = latches_of(c, now);
    std::vector<literal> later = current;  // the state one step after the slot's
    std::vector<literal> later_inputs = inputs_of(c, now);
    literal later_valid = 1;
    // With no step taken, the current state is an initial one.
    literal previous_valid = 0;
    for (std::uint32_t j = 1; j < depth; ++j) {
        std::vector<literal> held, held_inputs;
        for (std::uint32_t k = 0; k < c.latch_count(); ++k) {
            held.push_back(b.latch(0));
            b.set_next(held.back(), later[k]);
        }
        for (std::uint32_t k = 0; k < c.input_count; ++k) {
            held_inputs.push_back(b.latch(0));
            b.set_next(held_inputs.back(), later_inputs[k]);
        }
        const literal valid = b.latch(0);
        b.set_next(valid, later_valid);

        const signals then = copy_of(b, c, held_inputs, held);
        std::vector<literal> good;
        for (literal p : properties) good.push_back(negate(then.of(p)));
        for (literal constraint : c.constraints) good.push_back(then.of(constraint));
        for (std::uint32_t k = 0; k < c.latch_count(); ++k) good.push_back(b.equal(later[k], then.of(c.latches[k].next)));
        conditions.push_back(b.or_of(negate(valid), b.and_all(good)));
        // The slot after the oldest valid one holds an initial state; a
        // slot is valid only where the one before it is.
        const std::vector<literal>& newer = j == 1 ? current : later;
        const literal newer_is_oldest = j == 1 ? negate(valid) : b.and_of(previous_valid, negate(valid));
        conditions.push_back(b.or_of(negate(newer_is_oldest), initial(b, c, newer)));
        if (j > 1) conditions.push_back(b.or_of(negate(valid), previous_valid));

        later = std::move(held);
        later_inputs = std::move(held_inputs);
        later_valid = valid;
        previous_valid = valid;
    }
    return b.and_all(conditions);
}

} // namespace

signals copy_of(aig_builder& b, const model& c, const std::vector<literal>& inputs, const std::vector<literal>& latches) {
    signals s;
    s.lits.assign(c.max_variable() + 1, 0);
    for (std::uint32_t k = 0; k < c.input_count; ++k) s.lits[c.input_variable(k)] = inputs.at(k);
    for (std::uint32_t k = 0; k < c.latch_count(); ++k) s.lits[c.latch_variable(k)] = latches.at(k);
    for (std::uint32_t k = 0; k < c.and_count(); ++k)
        s.lits[c.and_variable(k)] = b.and_of(s.of(c.ands[k].rhs0), s.of(c.ands[k].rhs1));
    return s;
}

literal invariant_circuit(aig_builder& b, const safety_proof& proof, const signals& proved) {
    switch (proof.how) {
    case safety_proof::kind::simplification: return 1;
    case safety_proof::kind::clauses: return clauses_circuit(b, proof.clauses, proved);
    case safety_proof::kind::reached_states: return diagram_circuit(b, proof.reached, proved);
    case safety_proof::kind::induction:
        return window_circuit(b, proof.simplified.circuit, proof.simplified.properties, proof.induction_depth, proved);
    }
    return 1;
}

} // namespace korvel::aiger
