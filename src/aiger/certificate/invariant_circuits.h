#pragma once
// The pieces of a witness circuit (witness_circuit.h): copies of a circuit
// over signals of the witness's, and the engines' proofs about the
// simplified circuit as circuits, each a literal over such a copy.

#include <vector>

#include "aiger/certificate/aig_builder.h"
#include "aiger/certificate/safety_proof.h"
#include "aiger/model.h"

namespace korvel::aiger {

// A circuit copied into the builder: per variable of the circuit, the
// builder's literal that computes it.
struct signals {
    std::vector<literal> lits;
    literal of(literal lit) const { return lits[variable_of(lit)] ^ (lit & 1u); }
};

// A copy of `c` whose inputs and latches are the given literals of the
// builder's, one per input and per latch of `c`.
signals copy_of(aig_builder& b, const model& c, const std::vector<literal>& inputs, const std::vector<literal>& latches);

// The proof's invariant over `proved`, a copy of proof.simplified.circuit
// over the witness's own signals; k-induction adds latches of its own.
literal invariant_circuit(aig_builder& b, const safety_proof& proof, const signals& proved);

} // namespace korvel::aiger
