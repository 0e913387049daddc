#pragma once
// The package's variables: how many there are, and how they may move.

namespace korvel::package {

// Sizes the package to count variables (it only grows), and clears its
// reference stack.
void set_variable_count(int count);

// Every variable a fixed block of its own, as bdd_varblockall makes them,
// in time linear in their number.
void block_every_variable();

} // namespace korvel::package
