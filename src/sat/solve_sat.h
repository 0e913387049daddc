#pragma once
// The SAT run: size and exact model count of the formula's BDD, one
// satisfying assignment, and the verdict.

#include "reader/parse_result.h"

namespace sat {

// Prints the SAT report on standard output. The verdict word ends the
// report, with no line feed after it.
void solve_sat(const parse_result& record);

} // namespace sat
