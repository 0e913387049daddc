#include "aiger/checking/bounded_search.h"

#include <utility>

namespace korvel::aiger {

bounded_search::bounded_search(const model& circuit, std::vector<literal> properties, std::uint64_t work_limit)
    : m_(circuit), properties_(std::move(properties)), frames_(circuit, solver_), work_limit_(work_limit) {}

bounded_search::result bounded_search::search_to(std::uint32_t depth, std::uint64_t& budget) {
    while (refuted_ <= depth) {
        // The constraints of frames before this one are in already.
        constrain(frames_, solver_, m_, refuted_);
        const int bad = bad_at(frames_, solver_, properties_, refuted_);
        work_ += frames_.encoded_signals();
        if (frames_.encoded_gates() > max_unrolled_gates || work_ > work_limit_) return result::too_large;
        const int answer = solver_.solve({bad}, budget, budget);
        if (answer == sat_solver::satisfiable) {
            record_trace(refuted_);
            return result::counterexample;
        }
        if (answer != sat_solver::unsatisfiable) return result::out_of_conflicts;
        ++refuted_;
    }
    return result::refuted;
}

// Inputs and latches that the query never reached are read by nothing
// it asked about: a latch starts from its reset value, or 0, and an input
// is 0.
void bounded_search::record_trace(std::uint32_t depth) {
    auto value = [&](std::uint32_t frame, std::uint32_t var, bool otherwise) {
        const int lit = frames_.encoded(frame, 2 * var);
        return lit == 0 ? otherwise : solver_.value(lit);
    };
    trace_.first_latches.assign(m_.latch_count(), false);
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
        trace_.first_latches[k] = value(0, m_.latch_variable(k), m_.latches[k].reset == 1);
    trace_.inputs.assign(depth + 1, std::vector<bool>(m_.input_count, false));
    for (std::uint32_t f = 0; f <= depth; ++f)
        for (std::uint32_t k = 0; k < m_.input_count; ++k) trace_.inputs[f][k] = value(f, m_.input_variable(k), false);
}

} // namespace korvel::aiger
