/*
 * Turns a proof of safety into a circuit whose single property can be checked by itself.
 * Everything is built in one aig_builder: first the file's own logic, then a copy of each
 * simplification step's circuit and of the proved circuit, all reading the file's input and latch
 * literals. What these copies establish is gathered as conjuncts and joined into the property.
 * After finish(), the builder's literals are translated through `done` before they enter the
 * result.
 */
#include "aiger/certificate/witness_circuit.h"


#include "aiger/certificate/aig_builder.h"
#include "aiger/certificate/invariant_circuits.h"

namespace korvel::aiger {
namespace {

// Resets 0 and 1 pass through; any other value becomes the builder's marker for an uninitialised
// latch.
literal reset_in_builder(const latch& l) { return l.reset <= 1 ? l.reset : aig_builder::uninitialised_reset; }

std::vector<literal> negated(std::vector<literal> lits) {
    for (literal& lit : lits) lit = negate(lit);
    return lits;
}

} // namespace

witness_circuit witness_of_proof(const model& file, const std::vector<literal>& properties, const safety_proof& proof) {
    aig_builder b;
    // The file first, its inputs and latches in their order.
    std::vector<literal> file_inputs, file_latches;
    for (std::uint32_t k = 0; k < file.input_count; ++k) file_inputs.push_back(b.input());
    for (std::uint32_t k = 0; k < file.latch_count(); ++k) file_latches.push_back(b.latch(reset_in_builder(file.latches[k])));
    const signals in_file = copy_of(b, file, file_inputs, file_latches);
    // Set only now because a next-state function may read any latch, so all latch literals had to
    // exist before the file's logic was copied.
    for (std::uint32_t k = 0; k < file.latch_count(); ++k) b.set_next(file_latches[k], in_file.of(file.latches[k].next));
    std::vector<literal> bad;
    for (literal p : properties) bad.push_back(in_file.of(p));

    // A circuit made from the file reads the file's inputs and latches.
    auto over_file = [&](const model& c) {
        std::vector<literal> inputs, latches;
        for (std::uint32_t k = 0; k < c.input_count; ++k) inputs.push_back(file_inputs.at(c.input_in_file(k)));
        for (std::uint32_t k = 0; k < c.latch_count(); ++k) latches.push_back(file_latches.at(c.latch_in_file(k)));
        return copy_of(b, c, inputs, latches);
    };

    // Bad literals 6 and 9 become 7 and 8, whose AND holds only where neither property is bad.
    std::vector<literal> conjuncts = {b.and_all(negated(bad))};
    if (proof.simplified.steps) {
        for (const simplification_step& step : *proof.simplified.steps) {
            const signals in_step = over_file(step.circuit);
            for (std::uint32_t var = 1; var <= step.circuit.max_variable(); ++var) {
                const literal by = step.replacement[var];
                // A variable that represents itself carries no fact. With replacement[5] == 7,
                // variable 5 equals the negation of variable 3, so literals 10 and 7 are tied
                // together.
                if (by == 2 * var) continue;
                const literal fact = b.equal(in_step.of(2 * var), in_step.of(by));
                // A constant true fact would add nothing to the conjunction, so it is left out.
                if (fact != 1) conjuncts.push_back(fact);
            }
        }
    }
    const model& proved = proof.simplified.circuit;
    const signals in_proved = over_file(proved);
    const std::uint32_t latches_before = file.latch_count();
    conjuncts.push_back(invariant_circuit(b, proof, in_proved));
    const literal property = b.and_all(conjuncts);

    const aig_builder::finished done = b.finish();
    witness_circuit w;
    w.circuit = done.circuit;
    // Counted on the finished circuit, since invariant_circuit may have added latches after the
    // file's.
    w.own_latches = w.circuit.latch_count() - latches_before;
    model& out = w.circuit;
    out.binary = file.binary;
    for (std::uint32_t k = 0; k < file.input_count; ++k) out.input_names[k] = "=" + std::to_string(file.input_file_literal(k));
    for (std::uint32_t k = 0; k < file.latch_count(); ++k) out.latch_names[k] = "=" + std::to_string(file.latch_file_literal(k));
    for (literal c : file.constraints) out.constraints.push_back(done(in_file.of(c)));
    out.constraint_names.assign(out.constraints.size(), {});
    // The witness states its property as the file states its own.
    (file.bad.empty() ? out.outputs : out.bad).push_back(negate(done(property)));
    out.output_names.assign(out.outputs.size(), {});
    out.bad_names.assign(out.bad.size(), {});
    for (literal c : conjuncts) w.conjuncts.push_back(done(c));
    return w;
}

} // namespace korvel::aiger
