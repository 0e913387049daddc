#pragma once
// What a "0" of --check rests on: the simplified circuit that an engine
// proved safe, and the engine's proof about it. A certificate
// (witness_circuit.h) restates it over the file's own signals.

#include <cstdint>
#include <vector>

#include "aiger/bdd_invariants/latch_diagram.h"
#include "aiger/model.h"
#include "aiger/simplifying/simplify.h"

namespace korvel::aiger {

struct safety_proof {
    // The circuit proved safe (the file's, simplified), with its
    // properties (their disjunction is bad) and the steps of the
    // simplification (simplify.h).
    simplified_circuit simplified;

    enum class kind {
        // The simplification made every property constant false: what
        // its steps proved is the whole proof.
        simplification,
        // Clauses over the circuit's latch literals, an inductive
        // invariant that excludes the bad states (IC3's).
        clauses,
        // The states that korvel's fixpoint reached, over the circuit's
        // latches (all of them, or those an abstraction kept): an
        // inductive invariant that excludes the bad states.
        reached_states,
        // The step of k-induction at `induction_depth` is unsatisfiable,
        // and the bounded search refuted every depth below it.
        induction,
    };
    kind how = kind::simplification;
    std::vector<std::vector<literal>> clauses;
    latch_diagram reached;
    std::uint32_t induction_depth = 0;
};

} // namespace korvel::aiger
