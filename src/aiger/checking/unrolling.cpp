/*
 * Turns circuit literals into solver literals frame by frame, adding clauses only for AND gates
 * that structure cannot simplify away. at() lets literals_ call make() for a signal without a
 * literal yet, and make() builds it from literals already found in the same frame or the one
 * before. conjunction() shares one table of gates across all frames.
 */
#include "aiger/checking/unrolling.h"

#include <utility>

namespace korvel::aiger {

unrolling::unrolling(const model& circuit, sat_solver& solver, first_frame first)
    : m_(circuit), solver_(solver), first_(first), literals_(circuit) {
    solver_.clause({frame_literals::true_literal});
}

int unrolling::at(std::uint32_t frame, literal lit) {
    return literals_.at(frame, lit, [this](std::uint32_t f, std::uint32_t v) { return make(f, v); });
}

int unrolling::make(std::uint32_t frame, std::uint32_t var) {
    if (m_.is_input(var)) return fresh();
    if (m_.is_latch(var)) {
        // find() encodes nothing and yields 0 for a signal not reached yet, so the next-state
        // literal must exist in the earlier frame by now.
        const latch& l = m_.latches[var - m_.latch_variable(0)];
        if (frame > 0) return literals_.find(frame - 1, l.next);
        if (l.reset > 1 || first_ == first_frame::free) return fresh();
        return l.reset == 1 ? frame_literals::true_literal : frame_literals::false_literal;
    }
    const and_gate& g = m_.gate(var);
    return conjunction(literals_.find(frame, g.rhs0), literals_.find(frame, g.rhs1));
}

int unrolling::conjunction(int a, int b) {
    constexpr int t = frame_literals::true_literal, f = frame_literals::false_literal;
    if (a == f || b == f || a == -b) return f;
    if (a == t || a == b) return b;
    if (b == t) return a;
    // Ordering the operands gives (5, -3) and (-3, 5) the same key.
    if (a > b) std::swap(a, b);
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
                              static_cast<std::uint32_t>(b);
    auto [it, added] = gates_.try_emplace(key, 0);
    if (added) {
        const int x = fresh();
        solver_.clause({-x, a});
        solver_.clause({-x, b});
        solver_.clause({x, -a, -b});
        it->second = x;
        ++encoded_gates_;
    }
    return it->second;
}

} // namespace korvel::aiger
