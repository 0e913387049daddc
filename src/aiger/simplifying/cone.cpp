/*
 * Marks the variables that the roots reach through gate operands and next-state functions, using
 * an explicit stack, then counts what stayed unmarked. A second entry point marks everything
 * without a search.
 */
#include "aiger/simplifying/cone.h"

namespace korvel::aiger {

cone cone_of(const model& m, const std::vector<literal>& roots) { return cone_of(m, roots, nullptr); }

cone cone_of(const model& m, const std::vector<literal>& roots, const std::vector<literal>* replacement) {
    cone c;
    c.kept.assign(m.max_variable() + 1, 0);
    c.kept[0] = 1;
    std::vector<std::uint32_t> pending;
    auto reach = [&](literal lit) {
        std::uint32_t var = variable_of(lit);
        if (replacement) var = variable_of((*replacement)[var]);
        if (!c.kept[var]) {
            // Marking before pushing lets a variable enter the stack once, so the search ends even
            // when latches feed each other in a loop.
            c.kept[var] = 1;
            pending.push_back(var);
        }
    };
    for (literal root : roots) reach(root);
    while (!pending.empty()) {
        std::uint32_t var = pending.back();
        pending.pop_back();
        if (m.is_latch(var)) {
            reach(m.latches[var - m.latch_variable(0)].next);
        } else if (m.is_and(var)) {
            reach(m.gate(var).rhs0);
            reach(m.gate(var).rhs1);
        }
    }
    // Replaced variables are unmarked too, so they count as dropped.
    for (std::uint32_t var = 1; var <= m.max_variable(); ++var) {
        if (c.kept[var]) continue;
        if (m.is_input(var)) ++c.dropped_inputs;
        if (m.is_latch(var)) ++c.dropped_latches;
        if (m.is_and(var)) ++c.dropped_gates;
    }
    return c;
}

cone whole_model(const model& m) {
    cone c;
    c.kept.assign(m.max_variable() + 1, 1);
    return c;
}

} // namespace korvel::aiger
