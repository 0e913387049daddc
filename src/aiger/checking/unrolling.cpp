#include "aiger/checking/unrolling.h"

#include <utility>

namespace korvel::aiger {

unrolling::unrolling(const model& circuit, sat_solver& solver) : m_(circuit), solver_(solver) {
    solver_.clause({true_literal});
}

int& unrolling::slot(std::uint32_t frame, std::uint32_t var) {
    while (literals_.size() <= frame) literals_.emplace_back(m_.max_variable() + 1, 0);
    return literals_[frame][var];
}

int unrolling::at(std::uint32_t frame, literal lit) {
    const std::uint32_t var = variable_of(lit);
    int l = false_literal;
    if (var != 0) {
        if (slot(frame, var) == 0) encode(frame, var);
        l = slot(frame, var);
    }
    return is_negated(lit) ? -l : l;
}

int unrolling::encoded(std::uint32_t frame, literal lit) const {
    const std::uint32_t var = variable_of(lit);
    int l = false_literal;
    if (var != 0) {
        if (frame >= literals_.size() || literals_[frame][var] == 0) return 0;
        l = literals_[frame][var];
    }
    return is_negated(lit) ? -l : l;
}

int unrolling::conjunction(int a, int b) {
    if (a == false_literal || b == false_literal || a == -b) return false_literal;
    if (a == true_literal || a == b) return b;
    if (b == true_literal) return a;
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

// Depth first from (frame, var), with a stack of its own: a gate waits for
// its operands, a latch for its next-state function one frame earlier, and
// chains of either may be long.
void unrolling::encode(std::uint32_t frame, std::uint32_t var) {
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
            const latch& l = m_.latches[v - m_.latch_variable(0)];
            if (f == 0) {
                slot(f, v) = l.reset == 0 ? false_literal : l.reset == 1 ? true_literal : fresh();
            } else {
                if (!ready(f - 1, l.next)) continue;
                slot(f, v) = at(f - 1, l.next);
            }
        } else {
            const and_gate& g = m_.gate(v);
            const bool both = ready(f, g.rhs0) & ready(f, g.rhs1);
            if (!both) continue;
            slot(f, v) = conjunction(at(f, g.rhs0), at(f, g.rhs1));
        }
        ++encoded_signals_;
        pending.pop_back();
    }
}

} // namespace korvel::aiger
