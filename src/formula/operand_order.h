#pragma once
// Combining the operands of one and, or or xor clause.

#include <cstddef>
#include <vector>

#include <bdd.h>

namespace sat {

// The combination of all operands with make, an associative and commutative
// operation, in an order chosen for cost rather than the order given; the
// result is the same BDD either way. operands must not be empty.
//
// Small operands (a clause, a cube, a few literals) are combined first,
// bottom-up: deepest top variable first, so that each step adds a small BDD
// above what is built so far instead of reaching down through all of it.
// Larger operands follow in the order given: their top variable says little
// about where they constrain, and writers of such formulas tend to list them
// in an order that works.
bdd combine_operands(std::vector<bdd> operands, bdd (*make)(bdd, bdd));

// The positions of operands in the order combine_operands takes them.
std::vector<std::size_t> combination_order(const std::vector<bdd>& operands);

} // namespace sat
