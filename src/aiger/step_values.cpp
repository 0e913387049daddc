/*
 * Evaluates one step of a run, one bit per signal: the constructor computes the gates through the
 * same operator() that callers use, and next_latches() leaves the values unchanged, so the
 * following step needs a new object.
 */
#include "aiger/step_values.h"

namespace korvel::aiger {

step_values::step_values(const model& m, const std::vector<bool>& inputs, const std::vector<bool>& latches)
    : m_(m), values_(m.max_variable() + 1, false) {
    for (std::uint32_t k = 0; k < m.input_count; ++k) values_[m.input_variable(k)] = inputs[k];
    for (std::uint32_t k = 0; k < m.latch_count(); ++k) values_[m.latch_variable(k)] = latches[k];
    for (std::uint32_t k = 0; k < m.and_count(); ++k)
        values_[m.and_variable(k)] = (*this)(m.ands[k].rhs0) && (*this)(m.ands[k].rhs1);
}

std::vector<bool> step_values::next_latches() const {
    std::vector<bool> next(m_.latch_count());
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k) next[k] = (*this)(m_.latches[k].next);
    return next;
}

} // namespace korvel::aiger
