#pragma once
// Rebuilds a circuit with some of its signals replaced by others, keeping
// only what the roots (properties and constraints) can depend on, with one
// AND gate per pair of operands and constants propagated through the gates.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

struct rebuilt_circuit {
    model circuit;
    // Per variable of the old circuit: its literal in the new one, or
    // no_literal where nothing the roots read depends on it.
    std::vector<literal> image;
    // The roots as literals of the new circuit.
    std::vector<literal> roots;
    // Gates of the old circuit that became another gate or operand of the
    // new one (structural hashing, x and x, x and true), or a constant.
    std::uint32_t duplicate_gates = 0;
    std::uint32_t constant_gates = 0;
};

// replacement: per variable of m, the literal that stands for it: its own
// positive literal, or a literal of a smaller variable (a constant, an
// input, a latch or an earlier gate) that is not replaced itself.
rebuilt_circuit rebuild(const model& m, const std::vector<literal>& replacement, const std::vector<literal>& roots);

// The replacement that replaces nothing.
std::vector<literal> no_replacement(const model& m);

} // namespace korvel::aiger
