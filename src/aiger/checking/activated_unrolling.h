#pragma once
// A circuit unrolled from its initial states, one frame per step, in CNF
// for the SAT solver. Frames are encoded as queries reach them, and within
// a frame only what the queried literals depend on.
//
// Each latch has an activation literal of its own. Its first value (for a
// latch with a reset) and each link from its next-state function in one
// frame to its value in the next hold only while that literal is assumed.
// When a query is refuted, the activation literals among the solver's
// failed assumptions name the latches the refutation needed: with every
// other latch free in every frame, as an input is, the query is refuted
// all the same.

#include <cstdint>
#include <vector>

#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class activated_unrolling {
public:
    activated_unrolling(const model& circuit, sat_solver& solver);

    // The solver literal of the circuit's literal at step `frame`, encoding
    // what it needs first.
    int at(std::uint32_t frame, literal lit);

    // The same without encoding anything: 0 where the literal was never
    // needed (so that a model can be read after a call).
    int encoded(std::uint32_t frame, literal lit) const;

    // A solver variable of its own.
    int fresh() { return next_variable_++; }

    // Per latch of the circuit.
    const std::vector<int>& activations() const { return activations_; }

    // AND gates encoded in all frames so far: the unrolling's size.
    std::uint64_t encoded_gates() const { return encoded_gates_; }

private:
    int& slot(std::uint32_t frame, std::uint32_t var);
    void encode(std::uint32_t frame, std::uint32_t var);

    const model& m_;
    sat_solver& solver_;
    int next_variable_ = 2;  // solver variable 1 is false
    std::vector<int> activations_;
    // Per frame and circuit variable: its solver variable, 0 until encoded.
    std::vector<std::vector<int>> variables_;
    std::uint64_t encoded_gates_ = 0;
};

} // namespace korvel::aiger
