#pragma once
// The cone of influence: the inputs, latches and AND gates that some
// literals can depend on through any number of steps. A latch in the cone
// brings in its next-state function; a gate, its two inputs.
//
// A problem written over the cone of the final states and the constraints
// has the same verdict and the same shortest path length as the whole
// model: nothing outside the cone is read by them or by a next-state
// function inside it, and a latch outside always has a next value, so every
// path of the model projects onto a path of the cone as long, and every
// path of the cone extends to one of the model.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

struct cone {
    std::vector<char> kept;  // per variable of the model; the constant is kept
    std::uint32_t dropped_inputs = 0;
    std::uint32_t dropped_latches = 0;
    std::uint32_t dropped_gates = 0;

    bool keeps(std::uint32_t var) const { return kept[var] != 0; }
};

cone cone_of(const model& m, const std::vector<literal>& roots);

// The same, with every read going through `replacement` (per variable, the
// literal that stands for it), as if each reader read that literal instead:
// a replaced variable is kept only where it stands for itself.
cone cone_of(const model& m, const std::vector<literal>& roots, const std::vector<literal>* replacement);

// Every variable of the model.
cone whole_model(const model& m);

} // namespace korvel::aiger
