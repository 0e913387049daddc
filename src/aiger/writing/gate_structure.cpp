#include "aiger/writing/gate_structure.h"

#include <algorithm>

namespace korvel::aiger {

gate_structure::gate_structure(const model& m, const std::vector<literal>& roots)
    : m_(m), roots_(roots), constant_(m.max_variable() + 1, -1), xor_(m.max_variable() + 1, 0),
      operands_(m.max_variable() + 1, {0, 0}), named_(m.max_variable() + 1, 0) {
    // Gates with a constant value (an input false, or x and not x) become
    // that constant wherever they are read.
    std::vector<std::array<literal, 2>> inputs(m.max_variable() + 1, {0, 0});
    for (std::uint32_t k = 0; k < m.and_count(); ++k) {
        std::uint32_t var = m.and_variable(k);
        literal a = resolve(m.ands[k].rhs0), b = resolve(m.ands[k].rhs1);
        inputs[var] = {a, b};
        if (a == 0 || b == 0 || a == negate(b)) {
            constant_[var] = 0;
        } else if (a == 1 && b == 1) {
            constant_[var] = 1;
        }
    }
    for (std::uint32_t k = 0; k < m.and_count(); ++k) {
        std::uint32_t var = m.and_variable(k);
        if (constant_[var] >= 0) continue;
        const std::array<literal, 2>& g = inputs[var];
        operands_[var] = g;
        // (not (and p0 p1)) and (not (and (not p0) (not p1))): exactly one
        // of p0 and p1 holds.
        if (!is_negated(g[0]) || !is_negated(g[1])) continue;
        if (!m.is_and(variable_of(g[0])) || !m.is_and(variable_of(g[1]))) continue;
        const std::array<literal, 2>& p = inputs[variable_of(g[0])];
        const std::array<literal, 2>& q = inputs[variable_of(g[1])];
        bool opposite = (q[0] == negate(p[0]) && q[1] == negate(p[1])) ||
                        (q[0] == negate(p[1]) && q[1] == negate(p[0]));
        if (!opposite) continue;
        xor_[var] = 1;
        operands_[var] = p;
    }

    // Readers per gate: one per root and one per operand of a gate that is
    // written at all. The XOR's inner ANDs are not written, so they count
    // only where something else reads them.
    std::vector<std::uint32_t> readers(m.max_variable() + 1, 0);
    for (literal root : roots) ++readers[variable_of(resolve(root))];
    walk(roots, [&](std::uint32_t var) {
        ++readers[variable_of(operands_[var][0])];
        ++readers[variable_of(operands_[var][1])];
    });
    // A shared gate whose inline formula is small is repeated instead: every
    // state variable costs the BDDs more than a few repeated operands cost
    // the file, and the file stays linear (each reader gets at most
    // inline_bound operands more). Sizes count leaves, up to one past the
    // bound; operands come first, so theirs are final.
    std::vector<std::uint32_t> size(m.max_variable() + 1, 1);
    for (std::uint32_t k = 0; k < m.and_count(); ++k) {
        std::uint32_t var = m.and_variable(k);
        std::uint32_t leaves = 0;
        for (int i = 0; i < 2; ++i) {
            std::uint32_t operand = variable_of(operands_[var][i]);
            leaves += m.is_and(operand) && !named_[operand] ? size[operand] : 1;
        }
        size[var] = std::min(leaves, inline_bound + 1);
        if (readers[var] > 1 && leaves > inline_bound) {
            named_[var] = 1;
            ++named_count_;
        }
    }
}

// Calls visit once for every AND gate that the roots reach, following the
// operands of the written gates.
template <typename Visit>
void gate_structure::walk(const std::vector<literal>& roots, Visit&& visit) const {
    std::vector<char> seen(m_.max_variable() + 1, 0);
    std::vector<std::uint32_t> pending;
    auto reach = [&](literal lit) {
        std::uint32_t var = variable_of(resolve(lit));
        if (m_.is_and(var) && !seen[var]) {
            seen[var] = 1;
            pending.push_back(var);
        }
    };
    for (literal root : roots) reach(root);
    while (!pending.empty()) {
        std::uint32_t var = pending.back();
        pending.pop_back();
        visit(var);
        reach(operands_[var][0]);
        reach(operands_[var][1]);
    }
}

literal gate_structure::resolve(literal lit) const {
    std::uint32_t var = variable_of(lit);
    if (!m_.is_and(var) || constant_[var] < 0) return lit;
    return static_cast<literal>(constant_[var]) ^ (lit & 1u);
}

std::vector<std::uint32_t> gate_structure::definitions_for(const std::vector<literal>& roots) const {
    std::vector<std::uint32_t> named;
    walk(roots, [&](std::uint32_t var) {
        if (named_[var]) named.push_back(var);
    });
    std::sort(named.begin(), named.end());
    return named;
}

std::vector<std::uint32_t> gate_structure::variable_order(const cone& kept) const {
    std::vector<std::uint32_t> order;
    std::vector<char> placed(m_.max_variable() + 1, 0);
    auto place = [&](std::uint32_t var) {
        if (var != 0 && !placed[var]) {
            placed[var] = 1;
            if (!m_.is_and(var) || named_[var]) order.push_back(var);
        }
    };
    struct frame {
        std::uint32_t var;
        int next_operand;
    };
    std::vector<frame> stack;
    auto place_cone = [&](literal root) {
        std::uint32_t var = variable_of(resolve(root));
        if (!m_.is_and(var)) return place(var);
        if (placed[var]) return;
        stack.push_back({var, 0});
        while (!stack.empty()) {
            frame& top = stack.back();
            if (top.next_operand == 2) {
                place(top.var);
                stack.pop_back();
                continue;
            }
            std::uint32_t operand = variable_of(operands_[top.var][top.next_operand++]);
            if (placed[operand]) continue;
            if (m_.is_and(operand)) {
                // Marked when its cone is done; a gate already on the stack
                // cannot come back, since operands come before their gates.
                stack.push_back({operand, 0});
            } else {
                place(operand);
            }
        }
    };
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
        if (!kept.keeps(m_.latch_variable(k))) continue;
        place_cone(m_.latches[k].next);
        place(m_.latch_variable(k));
    }
    for (literal root : roots_) place_cone(root);
    for (std::uint32_t k = 0; k < m_.input_count; ++k)
        if (kept.keeps(m_.input_variable(k))) place(m_.input_variable(k));
    return order;
}

} // namespace korvel::aiger
