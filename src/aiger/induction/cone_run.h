#pragma once
// The run that a satisfied step stands for, told in the latch states of
// the cone of influence of the properties and the constraints.
//
// The solver holds values only for what the step's queries reached. The
// rest of the cone is free in the first frame (its latches) or in every
// frame (its inputs), or a function of those, so any values for the free
// part complete the model to a run of the circuit: the run is simulated
// frame by frame from the model's values, with 0 for every latch and
// input that the queries never reached. The signals that were reached get
// their model values again, since the unrolling's clauses define each as
// the simulation computes it.
//
// Only the cone's latches are compared: what the properties and the
// constraints see of a run depends on them and the inputs alone, so a
// shortest counterexample never visits two states that agree on them
// (the part of the run between would be a detour).

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "aiger/checking/unrolling.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class cone_run {
public:
    // roots: the properties and the constraints.
    cone_run(const model& circuit, const std::vector<literal>& roots);

    // The cone's latches, as indices of the circuit's latches.
    const std::vector<std::uint32_t>& latches() const { return latches_; }

    // After a satisfiable call: per frame 0 .. last, the cone's latch
    // values in the order of latches().
    std::vector<std::vector<bool>> states(const unrolling& frames, sat_solver& solver, std::uint32_t last) const;

    // Signals that states() simulates per frame.
    std::uint64_t signals_per_frame() const { return latches_.size() + inputs_.size() + gates_.size(); }

private:
    const model& m_;
    std::vector<std::uint32_t> latches_;
    std::vector<std::uint32_t> inputs_;  // variables
    std::vector<std::uint32_t> gates_;   // variables, each after those it reads
};

// The first frame j whose state equals that of an earlier frame i, as
// (i, j); none when every state differs.
std::optional<std::pair<std::uint32_t, std::uint32_t>> first_repeat(const std::vector<std::vector<bool>>& states);

} // namespace korvel::aiger
