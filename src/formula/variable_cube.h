#pragma once
// Conjunctions of variables, built at the cost of their size.

#include <vector>

#include <bdd.h>

namespace sat {

// The conjunction of the variables numbered, given in ascending order. It
// is built from the bottom up, so every step puts one node on top;
// conjoined from the top down, each step would rebuild the whole cube,
// quadratic in the number of variables. (The package's order is never
// changed, so numbers are levels.)
bdd variable_cube(const std::vector<int>& ascending_numbers);

} // namespace sat
