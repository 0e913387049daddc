#pragma once
// One row of the REACH report's iteration table.

#include <iosfwd>
#include <string>

#include <bdd.h>

namespace sat {

// Iteration, node count of reached and the exact number of reached states
// over variable_count state variables, in columns of 5, 7 and 9 characters
// with 9 blanks between them; wider values push the rest of the row right.
std::string iteration_row(int iteration, const bdd& reached, int variable_count);

} // namespace sat
