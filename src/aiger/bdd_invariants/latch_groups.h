#pragma once
// Groups of latches closed under reading: every latch that a member's
// next-state function reads (through its gates) is a member too. Such a
// group steps through its values as the circuit does, its other inputs
// being the circuit's, so korvel's fixpoint over it, the other latches
// freed, misses nothing of the group: its reachable values are exactly
// the group's in the circuit, up to the constraints. Small groups are
// where fixpoints over part of a circuit end, and give invariants.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

// The groups of at most `at_most` latches that are the closure of some
// latch and lie in no larger such group; each as a flag per latch, the
// smallest first.
std::vector<std::vector<char>> closed_latch_groups(const model& circuit, std::uint32_t at_most);

} // namespace korvel::aiger
