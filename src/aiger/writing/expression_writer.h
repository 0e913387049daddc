#pragma once
// Writes literals of a model as formulas of the problem format, over the
// current-state copies of the variables.
//
// Gates without a name of their own are written inline, where their one
// reader is. Nested ANDs, ORs and XORs of inline gates are flattened into
// one connective, the negation of an AND with mostly negated operands is
// written as an OR (so a multiplexer reads as (or (and s t) (and (not s) e))),
// and an XOR with an odd number of negations as iff or (not (xor ...)). Constant operands are
// folded away (a counter without an enable input has plenty). Written
// without recursion:
// chains of inline gates may be as long as the model.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "aiger/model.h"
#include "aiger/writing/gate_structure.h"

namespace korvel::aiger {

class expression_writer {
public:
    // names: one per variable; the inputs, latches and named gates must
    // have one.
    expression_writer(const model& m, const gate_structure& gates, const std::vector<std::string>& names);

    void write(std::ostream& out, literal lit) const;

    // (iff NAME BODY) for a named gate.
    void write_definition(std::ostream& out, std::uint32_t var) const;

private:
    struct expansion {
        const char* connective = nullptr;  // null for an atom
        std::string_view atom;
        std::vector<literal> operands;
        bool negated = false;  // (not (CONNECTIVE ...))
    };

    // The outermost connective of lit and its operands; `open` writes a
    // named gate as its body instead of its name.
    expansion expand(literal lit, bool open) const;
    bool is_inline(std::uint32_t var) const;
    bool is_plain_inline_and(std::uint32_t var) const;
    // The operands of the AND gate var with nested inline ANDs flattened
    // and true operands dropped; false when an operand is false.
    bool and_operands(std::uint32_t var, std::vector<literal>& operands) const;
    // Whether the negation of an AND over operands reads better as an or:
    // when at least half of them are negated.
    static bool reads_as_or(const std::vector<literal>& operands);
    void write(std::ostream& out, literal lit, bool open) const;

    const model& m_;
    const gate_structure& gates_;
    const std::vector<std::string>& names_;
};

} // namespace korvel::aiger
