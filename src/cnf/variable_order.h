#pragma once
// The order in which korvel-cnf declares a CNF's variables, which is the
// order of korvel's BDD variables: the first declared is the top level.

#include <vector>

#include "cnf/cnf_formula.h"

namespace korvel::cnf {

// Variables 1 .. V in the file's numbering.
std::vector<int> file_order(const cnf_formula& formula);

// An order that keeps the variables of each clause close together, found by
// the centre-of-gravity iteration over the clauses (FORCE): every clause
// sits at the mean position of its variables, every variable moves to the
// mean of its clauses' positions, and the variables are ranked anew, until
// the total span of the clauses (last position minus first, summed) stops
// falling. It runs twice, from the file's numbering and from a
// breadth-first walk over the clauses, and keeps the shorter span. The BDD
// of a conjunction of clauses stays small when its clauses' variables lie
// close: few variables are pending at any level. Variables in no clause
// change no BDD; they stand wherever the start put them.
std::vector<int> centre_of_gravity_order(const cnf_formula& formula);

} // namespace korvel::cnf
