#pragma once
// Checks that a set of clauses over a circuit's latches is an inductive
// invariant that proves the circuit safe, with SAT queries of its own that
// know nothing of the engine that found the clauses:
// - every initial state in which the constraints can hold satisfies them;
// - from a state that satisfies them, one step with the constraints
//   holding leads to a state that satisfies them;
// - no state that satisfies them is bad with the constraints holding.
// Together: every state of every run on which the constraints hold
// satisfies the clauses, and none of those states is bad.

#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

enum class invariant_flaw {
    none,
    misses_an_initial_state,
    not_inductive,
    admits_a_bad_state,
};

// clauses: over the circuit's latch literals; properties: the literals
// whose disjunction is bad.
invariant_flaw check_invariant(const model& circuit, const std::vector<literal>& properties,
                               const std::vector<std::vector<literal>>& clauses);

const char* describe(invariant_flaw flaw);

} // namespace korvel::aiger
