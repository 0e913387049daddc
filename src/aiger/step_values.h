#pragma once
// The values of a model's signals in one step of a run: its inputs and
// latches as given, its AND gates computed from them. The model lists
// every gate after the gates it reads, so one pass in order does.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

class step_values {
public:
    // One value per input and per latch of the model, in its order.
    step_values(const model& m, const std::vector<bool>& inputs, const std::vector<bool>& latches);

    // Literal parity is negation; literals 0 and 1 are the constants.
    bool operator()(literal lit) const { return values_[variable_of(lit)] != is_negated(lit); }

    // The latches' values in the step after this one.
    std::vector<bool> next_latches() const;

private:
    const model& m_;
    std::vector<bool> values_;  // per variable; variable 0 is false
};

} // namespace korvel::aiger
