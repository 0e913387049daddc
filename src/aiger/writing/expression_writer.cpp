/*
 * Prints a literal as a formula, one connective at a time. expand() finds the outermost connective
 * and its operands, looking through inline gates and folding constants; the private write() keeps
 * what is still to be printed on its own stack and calls expand() for each literal it takes off.
 * Both public functions end there and differ in whether a named root is opened into its body. The
 * model, the gate structure and the names are held by reference and must outlive the writer.
 */
#include "aiger/writing/expression_writer.h"

#include <algorithm>

namespace korvel::aiger {

expression_writer::expression_writer(const model& m, const gate_structure& gates,
                                     const std::vector<std::string>& names)
    : m_(m), gates_(gates), names_(names) {}

bool expression_writer::is_inline(std::uint32_t var) const { return m_.is_and(var) && !gates_.is_named(var); }

// XORs are kept out of AND flattening because operand() gives the two literals of the XOR, not
// inputs of an AND; taking them as conjuncts would change the meaning.
bool expression_writer::is_plain_inline_and(std::uint32_t var) const {
    return is_inline(var) && !gates_.is_xor(var);
}

bool expression_writer::and_operands(std::uint32_t var, std::vector<literal>& operands) const {
    operands.clear();
    // Operand 1 is pushed first so that operand 0 comes off first, which keeps the operands in the
    // gate's own order.
    std::vector<literal> pending = {gates_.operand(var, 1), gates_.operand(var, 0)};
    while (!pending.empty()) {
        literal next = pending.back();
        pending.pop_back();
        if (next == 1) continue;
        // The list is left partly filled here, so a caller must not use it after false.
        if (next == 0) return false;
        std::uint32_t next_var = variable_of(next);
        // Only a positive reference may be opened: (and a (not (and b c))) is not (and a (not b)
        // (not c)).
        if (!is_negated(next) && is_plain_inline_and(next_var)) {
            pending.push_back(gates_.operand(next_var, 1));
            pending.push_back(gates_.operand(next_var, 0));
        } else {
            operands.push_back(next);
        }
    }
    return true;
}

bool expression_writer::reads_as_or(const std::vector<literal>& operands) {
    std::size_t negated = 0;
    for (literal operand : operands) negated += is_negated(operand) ? 1 : 0;
    // Two negated operands of three make 4 >= 3, an or; one of three makes 2 >= 3, which fails.
    // One of two is enough.
    return operands.size() >= 2 && 2 * negated >= operands.size();
}

expression_writer::expansion expression_writer::expand(literal lit, bool open) const {
    // A connective left with one operand once constants are gone is
    // written as that operand: go round again with it.
    for (;;) {
        expansion e;
        std::uint32_t var = variable_of(lit);
        bool negated = is_negated(lit);
        if (var == 0) {
            e.atom = negated ? "true" : "false";
            return e;
        }
        // Without open, write_definition would print a gate as equal to its own name.
        if (!m_.is_and(var) || (gates_.is_named(var) && !open)) {
            if (!negated) {
                e.atom = names_[var];
                return e;
            }
            e.connective = "not";
            e.operands.push_back(negate(lit));
            return e;
        }
        // Holds for the first gate only: a literal met on a later round may be another named gate,
        // which must appear by name.
        open = false;

        if (gates_.is_xor(var)) {
            // Negations anywhere in an XOR only flip its parity; the leaves
            // are written positive, constant leaves only as parity.
            bool parity = negated;
            std::vector<literal> pending = {gates_.operand(var, 1), gates_.operand(var, 0)};
            while (!pending.empty()) {
                literal next = pending.back();
                pending.pop_back();
                // For u XOR (not v) the parity ends true with the leaves u and v, which gives (iff
                // u v).
                parity ^= is_negated(next);
                std::uint32_t next_var = variable_of(next);
                if (is_inline(next_var) && gates_.is_xor(next_var)) {
                    pending.push_back(gates_.operand(next_var, 1));
                    pending.push_back(gates_.operand(next_var, 0));
                } else if (next_var != 0) {
                    // Clears the sign bit that parity has just counted: 13 becomes 12.
                    e.operands.push_back(next & ~1u);
                }
            }
            if (e.operands.empty()) {
                e.atom = parity ? "true" : "false";
                return e;
            }
            // A lone leaf takes the parity back as its sign, so 12 with odd parity becomes 13, and
            // is expanded afresh because it may be a gate itself.
            if (e.operands.size() == 1) {
                lit = e.operands[0] ^ (parity ? 1u : 0u);
                continue;
            }
            e.connective = "xor";
            // iff is the exact negation of xor for two operands; with three or more the negation
            // goes outside.
            if (parity && e.operands.size() == 2) {
                e.connective = "iff";
            } else if (parity) {
                e.negated = true;
            }
            return e;
        }

        std::vector<literal> operands;
        if (!and_operands(var, operands)) {
            e.atom = negated ? "true" : "false";
            return e;
        }
        // Each operand was the constant true and has been dropped, so the AND is true.
        if (operands.empty()) {
            e.atom = negated ? "false" : "true";
            return e;
        }
        if (operands.size() == 1) {
            lit = operands[0] ^ (negated ? 1u : 0u);
            continue;
        }
        if (!negated) {
            e.connective = "and";
            e.operands = std::move(operands);
            return e;
        }
        // The not is returned over the positive literal, which write() then expands as an and. lit
        // is no opened named gate here, since write_definition passes a positive literal.
        if (!reads_as_or(operands)) {
            e.connective = "not";
            e.operands.push_back(negate(lit));
            return e;
        }
        // (not (and (not a) (not b) c)) is (or a b (not c)); an operand
        // that reads as an or itself joins this one.
        e.connective = "or";
        std::vector<literal> pending;
        for (auto it = operands.rbegin(); it != operands.rend(); ++it) pending.push_back(negate(*it));
        std::vector<literal> inner;
        while (!pending.empty()) {
            literal next = pending.back();
            pending.pop_back();
            std::uint32_t next_var = variable_of(next);
            // and_operands must run before reads_as_or because it fills inner.
            if (is_negated(next) && is_plain_inline_and(next_var) && and_operands(next_var, inner) &&
                reads_as_or(inner)) {
                for (auto it = inner.rbegin(); it != inner.rend(); ++it) pending.push_back(negate(*it));
            } else {
                e.operands.push_back(next);
            }
        }
        return e;
    }
}

void expression_writer::write(std::ostream& out, literal lit) const { write(out, lit, false); }

void expression_writer::write_definition(std::ostream& out, std::uint32_t var) const {
    out << "(iff " << names_[var] << ' ';
    write(out, 2 * var, true);
    out << ')';
}

void expression_writer::write(std::ostream& out, literal root, bool open_root) const {
    struct item {
        literal lit;
        bool open;
        const char* text;  // written as it is when not null
    };
    // A root may be a gate with a constant value, whose stored operands are not its real ones, so
    // it is resolved first.
    std::vector<item> stack{{open_root ? root : gates_.resolve(root), open_root, nullptr}};
    while (!stack.empty()) {
        item top = stack.back();
        stack.pop_back();
        if (top.text != nullptr) {
            out << top.text;
            continue;
        }
        expansion e = expand(top.lit, top.open);
        if (e.connective == nullptr) {
            out << e.atom;
            continue;
        }
        if (e.negated) {
            out << "(not ";
            stack.push_back({0, false, ")"});
        }
        out << '(' << e.connective;
        // The closing text goes under the operands so that it comes off after them.
        stack.push_back({0, false, ")"});
        // Reverse order again, with each space above its operand: for (and a b) the stack yields
        // space, a, space, b and then the parenthesis.
        for (auto it = e.operands.rbegin(); it != e.operands.rend(); ++it) {
            stack.push_back({*it, false, nullptr});
            stack.push_back({0, false, " "});
        }
    }
}

} // namespace korvel::aiger
