#pragma once
// A circuit unrolled from its initial states, one frame per step, in CNF
// for the SAT solver, with every latch's behaviour switchable. Frames are
// encoded as queries reach them, and within a frame only what the queried
// literals depend on.
//
// Each latch has an activation literal of its own. Its first value (for a
// latch with a reset) and each link from its next-state function in one
// frame to its value in the next hold only while that literal is assumed.
// When a query is refuted, the activation literals among the solver's
// failed assumptions name the latches the refutation needed: with every
// other latch free in every frame, as an input is, the query is refuted
// all the same. Nothing is folded by structure, since a constant would
// hide which latch it came from.

#include <cstdint>
#include <vector>

#include "aiger/checking/frame_literals.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class activated_unrolling {
public:
    activated_unrolling(const model& circuit, sat_solver& solver);

    // The solver literal of the circuit's literal at step `frame`, encoding
    // what it needs first.
    int at(std::uint32_t frame, literal lit);

    // A solver variable of its own.
    int fresh() { return next_variable_++; }

    // Per latch of the circuit.
    const std::vector<int>& activations() const { return activations_; }

    // AND gates encoded in all frames so far: the unrolling's size.
    std::uint64_t encoded_gates() const { return encoded_gates_; }

private:
    int make(std::uint32_t frame, std::uint32_t var);

    const model& m_;
    sat_solver& solver_;
    frame_literals literals_;
    int next_variable_ = 2;
    std::vector<int> activations_;
    std::uint64_t encoded_gates_ = 0;
};

} // namespace korvel::aiger
