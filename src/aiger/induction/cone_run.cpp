/*
 * Rebuilds a run from a solver's model and looks for a state it visits twice. The constructor
 * picks the latches, inputs and gates that matter for the roots, and states() simulates just
 * those, frame by frame. Its rows list latch values in one fixed order, so first_repeat() can
 * compare them as whole vectors.
 */
#include "aiger/induction/cone_run.h"

#include <unordered_map>

#include "aiger/simplifying/cone.h"

namespace korvel::aiger {

cone_run::cone_run(const model& circuit, const std::vector<literal>& roots) : m_(circuit) {
    const cone kept = cone_of(circuit, roots);
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k)
        if (kept.keeps(circuit.latch_variable(k))) latches_.push_back(k);
    // Ascending order puts each gate after its operands as long as operands have lower variable
    // numbers; states() computes the gates in a single pass and relies on that.
    for (std::uint32_t var = 1; var <= circuit.max_variable(); ++var) {
        if (!kept.keeps(var)) continue;
        if (circuit.is_input(var)) inputs_.push_back(var);
        if (circuit.is_and(var)) gates_.push_back(var);
    }
}

std::vector<std::vector<bool>> cone_run::states(const unrolling& frames, sat_solver& solver, std::uint32_t last) const {
    auto model_value = [&](std::uint32_t frame, std::uint32_t var) {
        const int lit = frames.encoded(frame, 2 * var);
        // A literal of 0 marks a signal without an encoding in that frame, which reads as false.
        return lit != 0 && solver.value(lit);
    };
    // Entry 0 is never written and stays 0, so literal 0 reads as false and literal 1 as true.
    std::vector<char> value(m_.max_variable() + 1, 0);
    auto read = [&](literal lit) { return (value[variable_of(lit)] != 0) != is_negated(lit); };
    std::vector<std::vector<bool>> run(last + 1, std::vector<bool>(latches_.size()));
    std::vector<bool> next(latches_.size());
    for (std::uint32_t f = 0; f <= last; ++f) {
        for (std::size_t k = 0; k < latches_.size(); ++k) {
            const std::uint32_t var = m_.latch_variable(latches_[k]);
            const bool v = f == 0 ? model_value(0, var) : static_cast<bool>(next[k]);
            value[var] = v;
            run[f][k] = v;
        }
        for (std::uint32_t var : inputs_) value[var] = model_value(f, var);
        for (std::uint32_t var : gates_) value[var] = read(m_.gate(var).rhs0) && read(m_.gate(var).rhs1);
        // The new values wait in `next` until the following frame: written straight into `value`,
        // two latches that swap would both end up with the same value.
        for (std::size_t k = 0; k < latches_.size(); ++k) next[k] = read(m_.latches[latches_[k]].next);
    }
    return run;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> first_repeat(const std::vector<std::vector<bool>>& states) {
    std::unordered_map<std::vector<bool>, std::uint32_t> seen;
    for (std::uint32_t j = 0; j < states.size(); ++j) {
        const auto [at, added] = seen.try_emplace(states[j], j);
        // The scan stops at the smallest j, so for states A, B, C, B, A it returns (1, 3), not (0,
        // 4).
        if (!added) return std::make_pair(at->second, j);
    }
    return std::nullopt;
}

} // namespace korvel::aiger
