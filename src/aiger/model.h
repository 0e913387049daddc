#pragma once
// An and-inverter graph as read from an AIGER file, numbered the way the
// binary form numbers it: variable 0 is the constant, then the inputs, the
// latches and the AND gates, each gate after the gates it reads. A literal is
// twice its variable, plus one when negated; literal 0 is false, 1 is true.

#include <cstdint>
#include <string>
#include <vector>

namespace korvel::aiger {

using literal = std::uint32_t;

inline std::uint32_t variable_of(literal lit) { return lit >> 1; }
inline bool is_negated(literal lit) { return (lit & 1u) != 0; }
inline literal negate(literal lit) { return lit ^ 1u; }

struct latch {
    literal next = 0;
    // 0 or 1, or the latch's own literal for a latch whose first value is
    // left open.
    literal reset = 0;
};

struct and_gate {
    literal rhs0 = 0;
    literal rhs1 = 0;
    // The gate's variable in the file it came from: the ASCII form may number
    // and order its gates freely.
    std::uint32_t file_variable = 0;
};

struct model {
    bool binary = false;
    std::uint32_t input_count = 0;
    std::vector<latch> latches;
    std::vector<and_gate> ands;
    std::vector<literal> outputs;
    std::vector<literal> bad;
    std::vector<literal> constraints;

    // Names from the symbol table, empty where it gives none; one entry per
    // input, latch, output, bad-state property and constraint.
    std::vector<std::string> input_names;
    std::vector<std::string> latch_names;
    std::vector<std::string> output_names;
    std::vector<std::string> bad_names;
    std::vector<std::string> constraint_names;

    // For a circuit made from a file's (simplified): the index in the file
    // of each of its inputs and latches. Empty in a model read from a file,
    // whose indices are its own.
    std::vector<std::uint32_t> input_origin;
    std::vector<std::uint32_t> latch_origin;

    std::uint32_t input_in_file(std::uint32_t k) const { return input_origin.empty() ? k : input_origin[k]; }
    std::uint32_t latch_in_file(std::uint32_t k) const { return latch_origin.empty() ? k : latch_origin[k]; }

    // For a model read from the ASCII form, which may number its variables
    // freely: the variable the file gave each input and latch. Empty where
    // the file numbers them as the model does.
    std::vector<std::uint32_t> input_file_variable;
    std::vector<std::uint32_t> latch_file_variable;

    // The literal that the file itself gives input k or latch k.
    literal input_file_literal(std::uint32_t k) const {
        return 2 * (input_file_variable.empty() ? input_variable(k) : input_file_variable[k]);
    }
    literal latch_file_literal(std::uint32_t k) const {
        return 2 * (latch_file_variable.empty() ? latch_variable(k) : latch_file_variable[k]);
    }

    std::uint32_t latch_count() const { return static_cast<std::uint32_t>(latches.size()); }
    std::uint32_t and_count() const { return static_cast<std::uint32_t>(ands.size()); }
    std::uint32_t max_variable() const { return input_count + latch_count() + and_count(); }

    std::uint32_t input_variable(std::uint32_t k) const { return 1 + k; }
    std::uint32_t latch_variable(std::uint32_t k) const { return 1 + input_count + k; }
    std::uint32_t and_variable(std::uint32_t k) const { return 1 + input_count + latch_count() + k; }

    bool is_input(std::uint32_t var) const { return var >= 1 && var <= input_count; }
    bool is_latch(std::uint32_t var) const { return var > input_count && var <= input_count + latch_count(); }
    bool is_and(std::uint32_t var) const { return var > input_count + latch_count() && var <= max_variable(); }
    const and_gate& gate(std::uint32_t var) const { return ands[var - 1 - input_count - latch_count()]; }
};

} // namespace korvel::aiger
