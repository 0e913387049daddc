#pragma once
// The variables korvel-cnf declares for a CNF, in the order it declares
// them: what a conversion writes, and what an answer expects korvel's
// report to list.

#include <string>
#include <vector>

#include "cnf/cnf_formula.h"
#include "cnf/problem_writer.h"

namespace korvel::cnf {

struct declared_order {
    ordering how;
    std::vector<int> variables;  // CNF variable numbers, korvel's BDD order
};

// With file_order x1 ... xV as numbered; otherwise the circuit's order
// where the clauses define a circuit, else the centre-of-gravity order.
// Every variable of the header is declared, also those in no clause.
declared_order choose_order(const cnf_formula& formula, bool file_order);

// The names of the :variables list, in order: xk for variable k, and x0
// alone for a CNF without variables.
std::vector<std::string> declared_names(const std::vector<int>& variables);

} // namespace korvel::cnf
