#pragma once
// The solver literals of a circuit's signals in the frames of an unrolling,
// filled on demand in the order the signals depend on each other: an AND
// gate after its operands in its frame, a latch after its next-state
// function in the frame before (in the first frame a latch depends on
// nothing). Solver variable 1 is true, so the constant false is -1.

#include <cstdint>
#include <utility>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

class frame_literals {
public:
    static constexpr int true_literal = 1;
    static constexpr int false_literal = -1;

    explicit frame_literals(const model& circuit) : m_(circuit) {}

    // The literal of `lit` at `frame`. What it needs and is not filled yet
    // is filled first, each signal by make(frame, var), which may read
    // (find) the literals of what the signal depends on.
    template <typename Make>
    int at(std::uint32_t frame, literal lit, Make&& make) {
        const std::uint32_t var = variable_of(lit);
        if (var != 0 && slot(frame, var) == 0) fill(frame, var, make);
        return find(frame, lit);
    }

    // 0 where the literal is not filled.
    int find(std::uint32_t frame, literal lit) const {
        const std::uint32_t var = variable_of(lit);
        int l = false_literal;
        if (var != 0) {
            if (frame >= literals_.size() || literals_[frame][var] == 0) return 0;
            l = literals_[frame][var];
        }
        return is_negated(lit) ? -l : l;
    }

    // Signals filled in all frames so far.
    std::uint64_t filled() const { return filled_; }

private:
    int& slot(std::uint32_t frame, std::uint32_t var) {
        while (literals_.size() <= frame) literals_.emplace_back(m_.max_variable() + 1, 0);
        return literals_[frame][var];
    }

    // Depth first, with a stack of its own: chains of gates, and of latches
    // through the frames, may be long.
    template <typename Make>
    void fill(std::uint32_t frame, std::uint32_t var, Make& make) {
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
            bool waits = false;
            if (m_.is_and(v)) {
                waits = !(ready(f, m_.gate(v).rhs0) & ready(f, m_.gate(v).rhs1));
            } else if (m_.is_latch(v) && f > 0) {
                waits = !ready(f - 1, m_.latches[v - m_.latch_variable(0)].next);
            }
            if (waits) continue;
            const int l = make(f, v);
            slot(f, v) = l;
            ++filled_;
            pending.pop_back();
        }
    }

    const model& m_;
    // Per frame and circuit variable: its solver literal, 0 until filled.
    std::vector<std::vector<int>> literals_;
    std::uint64_t filled_ = 0;
};

} // namespace korvel::aiger
