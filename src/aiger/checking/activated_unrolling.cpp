#include "aiger/checking/activated_unrolling.h"

#include <utility>

namespace korvel::aiger {

activated_unrolling::activated_unrolling(const model& circuit, sat_solver& solver) : m_(circuit), solver_(solver) {
    solver_.clause({-1});
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k) activations_.push_back(fresh());
}

int& activated_unrolling::slot(std::uint32_t frame, std::uint32_t var) {
    while (variables_.size() <= frame) variables_.emplace_back(m_.max_variable() + 1, 0);
    return variables_[frame][var];
}

int activated_unrolling::at(std::uint32_t frame, literal lit) {
    const std::uint32_t var = variable_of(lit);
    int v = 1;
    if (var != 0) {
        if (slot(frame, var) == 0) encode(frame, var);
        v = slot(frame, var);
    }
    return is_negated(lit) ? -v : v;
}

int activated_unrolling::encoded(std::uint32_t frame, literal lit) const {
    const std::uint32_t var = variable_of(lit);
    int v = 1;
    if (var != 0) {
        if (frame >= variables_.size() || variables_[frame][var] == 0) return 0;
        v = variables_[frame][var];
    }
    return is_negated(lit) ? -v : v;
}

// Depth first from (frame, var), with a stack of its own: a gate waits for
// its operands, a latch for its next-state function one frame earlier, and
// chains of either may be long.
void activated_unrolling::encode(std::uint32_t frame, std::uint32_t var) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pending = {{frame, var}};
    auto ready = [&](std::uint32_t f, literal lit) {
        const std::uint32_t v = variable_of(lit);
        if (v == 0 || slot(f, v) != 0) return true;
        pending.emplace_back(f, v);
        return false;
    };
    while (!pending.empty()) {
        const auto [f, v] = pending.back();
        if (slot(f, v) != 0) {
            pending.pop_back();
            continue;
        }
        if (m_.is_input(v)) {
            slot(f, v) = fresh();
        } else if (m_.is_latch(v)) {
            const std::uint32_t k = v - m_.latch_variable(0);
            const latch& l = m_.latches[k];
            const int a = activations_[k];
            if (f == 0) {
                const int x = fresh();
                if (l.reset <= 1) solver_.clause({-a, l.reset == 1 ? x : -x});
                slot(f, v) = x;
            } else {
                if (!ready(f - 1, l.next)) continue;
                const int next = at(f - 1, l.next);
                const int x = fresh();
                solver_.clause({-a, -x, next});
                solver_.clause({-a, x, -next});
                slot(f, v) = x;
            }
        } else {
            const and_gate& g = m_.gate(v);
            const bool both = ready(f, g.rhs0) & ready(f, g.rhs1);
            if (!both) continue;
            const int a = at(f, g.rhs0), b = at(f, g.rhs1);
            const int x = fresh();
            solver_.clause({-x, a});
            solver_.clause({-x, b});
            solver_.clause({x, -a, -b});
            slot(f, v) = x;
            ++encoded_gates_;
        }
        pending.pop_back();
    }
}

} // namespace korvel::aiger
