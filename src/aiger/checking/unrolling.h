#pragma once
// A circuit unrolled from its initial states, one frame per step, in CNF
// for the SAT solver, as small as structure alone makes it: a latch with
// a reset is that constant in the first frame and its next-state function
// of the frame before in the others (or, for an inductive step, free in
// the first frame whatever its reset), constants are propagated through the
// gates, and an AND gate over the same two solver literals as another (in
// any frame) is that gate. Frames are encoded as queries reach them, and
// within a frame only what the queried literals depend on.

#include <cstdint>
#include <unordered_map>

#include "aiger/checking/frame_literals.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class unrolling {
public:
    // The first frame's latches: their reset values, or every one free.
    enum class first_frame { reset, free };

    unrolling(const model& circuit, sat_solver& solver, first_frame first = first_frame::reset);

    // The solver literal of the circuit's literal at step `frame`, encoding
    // what it needs first.
    int at(std::uint32_t frame, literal lit);

    // The same without encoding anything: 0 where the literal was never
    // needed (so that a model can be read after a call).
    int encoded(std::uint32_t frame, literal lit) const { return literals_.find(frame, lit); }

    // A solver variable of its own.
    int fresh() { return next_variable_++; }

    // AND gates given a solver variable in all frames so far: the
    // unrolling's size in the solver.
    std::uint64_t encoded_gates() const { return encoded_gates_; }

    // Signals of all frames so far that have a solver literal, also those
    // that structure made a constant or another signal: the unrolling's
    // size as a query walks it.
    std::uint64_t encoded_signals() const { return literals_.filled(); }

private:
    int make(std::uint32_t frame, std::uint32_t var);
    int conjunction(int a, int b);

    const model& m_;
    sat_solver& solver_;
    first_frame first_;
    frame_literals literals_;
    int next_variable_ = 2;
    std::unordered_map<std::uint64_t, int> gates_;  // by operand pair
    std::uint64_t encoded_gates_ = 0;
};

} // namespace korvel::aiger
