#pragma once
// A certificate of a "0": a witness circuit in the hardware model checking
// competition's sense. It is the file's circuit (its inputs and latches
// first and in their order, with their resets and next-state functions,
// each named "=LIT" after the file's literal it stands for) and, where the
// proof needs them, latches of its own; its one property is "the file's
// property holds, and so does the invariant". A checker that knows
// nothing of the engines asks a few SAT questions: the witness steps as
// the file does and its property implies the file's; its property holds
// in its initial states and is kept by every step (the constraints
// holding before and after). Then no reachable state of the file is bad.
//
// The invariant is the engine's proof told over the file's signals:
// - what each step of the simplification proved (a latch that keeps its
//   reset value, a signal equal to its representative), over a copy of
//   that step's circuit reading the file's inputs and latches;
// - then the proof about the simplified circuit, over a copy of it:
//   IC3's clauses, the reached states of korvel's fixpoint written as a
//   multiplexer per BDD node, or, for k-induction at depth k, the last
//   k - 1 states and inputs held in latches of the witness's own, each
//   one valid once that many steps were taken: every valid one meets the
//   constraints and the property and steps to the one after it, and the
//   oldest is an initial state unless k - 1 are held. The property then
//   holds one step on: from a full window by the inductive step, from a
//   shorter one, a run from an initial state, by the bounded search's
//   refutation of every depth below k.
// Copies share every gate they have in common (aig_builder.h), so a
// step's copy costs what it changed.

#include <cstdint>
#include <string>
#include <vector>

#include "aiger/certificate/safety_proof.h"
#include "aiger/model.h"

namespace korvel::aiger {

struct witness_circuit {
    // Ready to write: the file's properties are bad-state properties or
    // outputs, and so is the witness's one property.
    model circuit;
    // Latches of its own, past the file's.
    std::uint32_t own_latches = 0;
    // The conjuncts of the witness's property, as literals of `circuit`:
    // the file's property, each fact the simplification proved, and last
    // the engine's invariant over the simplified circuit.
    std::vector<literal> conjuncts;
};

// properties: the file's literals whose disjunction is bad (the chosen
// properties); the proof is about the file simplified.
witness_circuit witness_of_proof(const model& file, const std::vector<literal>& properties, const safety_proof& proof);

} // namespace korvel::aiger
