#pragma once
// An order in which to quantify the variables out of a conjunction of parts,
// chosen on the graph in which two variables are neighbours when some part
// tests both.

#include <cstddef>
#include <optional>
#include <vector>

namespace sat {

// The variables of the parts (supports: each part's variables, ascending),
// each taken at the step where it has the fewest neighbours among those not
// yet taken (ties: the lowest number); taking a variable makes its remaining
// neighbours neighbours of each other, as quantifying it out of the
// conjunction of its parts would. No answer when a step would take a
// variable with width_limit or more neighbours (the conjunction of its parts
// would then test more than width_limit variables), or when the order would
// cost more than about work_per_occurrence steps for every variable of every
// part: the graph is then too dense for the order to pay.
std::optional<std::vector<int>> elimination_order(const std::vector<std::vector<int>>& supports,
                                                  std::size_t width_limit, std::size_t work_per_occurrence);

} // namespace sat
