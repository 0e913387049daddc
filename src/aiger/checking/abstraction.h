#pragma once
// Localization abstraction: the circuit with the latches that a proof did
// not need made free inputs. An input can take whatever value the latch
// had, so every run of the circuit is a run of the abstraction: a bad
// state that the abstraction cannot reach, the circuit cannot reach
// either. A path of the abstraction may be spurious, since its freed
// latches may change in ways the circuit's cannot.

#include <cstdint>
#include <string>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

// kept: per latch of the circuit. The freed latches become inputs after
// the circuit's own, in latch order; outputs, properties and constraints
// are read through the renumbering.
model free_latches(const model& circuit, const std::vector<char>& kept);

// The REACH problem of the abstraction whose final states are any of the
// properties (the circuit's literals), over its cone of influence.
std::string abstract_problem(const model& circuit, const std::vector<literal>& properties,
                             const std::vector<char>& kept, const std::string& source_name);

} // namespace korvel::aiger
