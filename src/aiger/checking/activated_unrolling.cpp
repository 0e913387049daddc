/*
 * Encodes a circuit's signals as clauses on demand. at() looks a literal up through
 * frame_literals, which calls make() for a signal not yet filled, after those it depends on, so
 * the find() calls in make() meet literals that exist.
 */
#include "aiger/checking/activated_unrolling.h"

namespace korvel::aiger {

activated_unrolling::activated_unrolling(const model& circuit, sat_solver& solver)
    : m_(circuit), solver_(solver), literals_(circuit) {
    solver_.clause({frame_literals::true_literal});
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k) activations_.push_back(fresh());
}

int activated_unrolling::at(std::uint32_t frame, literal lit) {
    return literals_.at(frame, lit, [this](std::uint32_t f, std::uint32_t v) { return make(f, v); });
}

int activated_unrolling::make(std::uint32_t frame, std::uint32_t var) {
    const int x = fresh();
    if (m_.is_input(var)) return x;
    if (m_.is_latch(var)) {
        const std::uint32_t k = var - m_.latch_variable(0);
        const latch& l = m_.latches[k];
        const int a = activations_[k];
        if (frame == 0) {
            // With any other reset, x stays unconstrained in the first frame.
            if (l.reset <= 1) solver_.clause({-a, l.reset == 1 ? x : -x});
        } else {
            const int next = literals_.find(frame - 1, l.next);
            // The two clauses say that x equals next while a holds; with a false both are
            // satisfied and x is free.
            solver_.clause({-a, -x, next});
            solver_.clause({-a, x, -next});
        }
        return x;
    }
    const and_gate& g = m_.gate(var);
    const int a = literals_.find(frame, g.rhs0), b = literals_.find(frame, g.rhs1);
    solver_.clause({-x, a});
    solver_.clause({-x, b});
    solver_.clause({x, -a, -b});
    ++encoded_gates_;
    return x;
}

} // namespace korvel::aiger
