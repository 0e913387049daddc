#pragma once
// The order in which korvel-cnf writes a CNF's clauses once its variables
// are ordered.

#include <cstddef>
#include <vector>

#include "cnf/cnf_formula.h"

namespace korvel::cnf {

// The clause numbers (from 0) in the order to write them, for variables
// declared in the order given (CNF variable numbers, top level first).
//
// korvel builds a conjunction of clauses bottom-up: the clause whose first
// variable is deepest first, clauses with the same first variable in the
// order written. Written by their first variable, top first, and among
// those by their last variable, the clauses read as the BDD is laid out;
// the ones korvel meets together then reach down as little as they can
// before the deeper ones are in.
std::vector<std::size_t> clause_sequence(const cnf_formula& formula, const std::vector<int>& order);

} // namespace korvel::cnf
