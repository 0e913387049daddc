// Generalization of a blocked cube (Hassan, Bradley and Somenzi, "Better
// generalization in IC3", 2013): drop one literal at a time while the
// smaller cube stays blocked. Where a state of the frame below steps into
// the smaller cube (a counterexample to generalization) and is itself
// blocked one level down, it is blocked there first, a few times per
// literal: the frame then often no longer has it. Otherwise the cube
// shrinks to the literals that state shares with it (the join), which is
// asked again.

#include <algorithm>
#include <iterator>

#include "aiger/ic3/engine.h"

namespace korvel::aiger {

cube ic3::engine::generalize(cube c, std::uint32_t level, std::uint32_t depth) {
    cube order = c;
    order_by_activity(order);
    std::uint32_t failed = 0;
    for (literal l : order) {
        if (c.size() <= 1) break;
        if (!std::binary_search(c.begin(), c.end(), l)) continue;  // an earlier core dropped it
        cube smaller;
        smaller.reserve(c.size() - 1);
        for (literal x : c)
            if (x != l) smaller.push_back(x);
        if (down(smaller, level, depth)) {
            c = std::move(smaller);
            failed = 0;
        } else if (++failed == options_.failed_drops) {
            break;
        }
    }
    return c;
}

bool ic3::engine::down(cube& c, std::uint32_t level, std::uint32_t depth) {
    std::uint32_t ctgs = 0;
    for (;;) {
        if (c.empty() || meets_initial(m_, c)) return false;
        cube core;
        step_state predecessor;
        if (queries_.inductive(c, level, &core, &predecessor)) {
            c = out_of_initial(std::move(core), c);
            return true;
        }
        if (depth > options_.ctg_depth) return false;
        // The predecessor as a cube of the latches it needs to step into c.
        const cube s = queries_.lift(predecessor, &c);
        cube s_core;
        if (ctgs < options_.ctg_limit && level >= 2 && !meets_initial(m_, s) &&
            queries_.inductive(s, level - 1, &s_core, nullptr)) {
            ++ctgs;
            ++ctgs_;
            s_core = out_of_initial(std::move(s_core), s);
            const std::uint32_t at = push_forward(s_core, level - 1);
            learn(generalize(std::move(s_core), at, depth + 1), at);
            continue;
        }
        if (!options_.join) return false;
        ctgs = 0;
        cube joined;
        std::set_intersection(c.begin(), c.end(), s.begin(), s.end(), std::back_inserter(joined));
        c = std::move(joined);
    }
}

void ic3::engine::order_by_activity(cube& c) const {
    std::stable_sort(c.begin(), c.end(), [&](literal a, literal b) {
        return activity_[variable_of(a) - m_.latch_variable(0)] < activity_[variable_of(b) - m_.latch_variable(0)];
    });
}

void ic3::engine::bump_activity(const cube& c) {
    for (literal l : c) activity_[variable_of(l) - m_.latch_variable(0)] += 1.0;
}

} // namespace korvel::aiger
