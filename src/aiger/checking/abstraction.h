#pragma once
// Localization abstraction: the circuit with the latches that a proof did
// not need made free inputs. An input can take whatever value the latch
// had, so every run of the circuit is a run of the abstraction: a bad
// state that the abstraction cannot reach, the circuit cannot reach
// either. A path of the abstraction may be spurious, since its freed
// latches may change in ways the circuit's cannot.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "aiger/model.h"
#include "aiger/writing/write_reach.h"

namespace korvel::aiger {

// kept: per latch of the circuit. The freed latches become inputs after
// the circuit's own, in latch order; outputs, properties and constraints
// are read through the renumbering.
model free_latches(const model& circuit, const std::vector<char>& kept);

// The REACH problem of the abstraction whose final states are any of the
// properties (the circuit's literals), over its cone of influence, written
// with the options' name and order pass; the rehearsal that ordered it, if
// one ran.
struct abstract_problem_text {
    std::string text;
    std::optional<ordering::found_order> order;
};
abstract_problem_text abstract_problem(const model& circuit, const std::vector<literal>& properties,
                                       const std::vector<char>& kept, const conversion_options& options);

} // namespace korvel::aiger
