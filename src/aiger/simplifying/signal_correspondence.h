#pragma once
// Signal correspondence: the gates and latches that are equal, or
// opposite, to an earlier signal in every reachable state, under every
// input.
//
// Candidates come from simulating the circuit from its initial states. They
// are proved by induction with a SAT solver: in every initial state the
// classes hold (base case), and in any state where they hold and the
// constraints hold, they hold again one step later (step); a counterexample
// to either splits the classes, and the step is tried again until it holds.
//
// Soundness with the parts of AIGER 1.9:
// - An uninitialised latch is free in the initial states: free in the base
//   case's frame and random in the simulation's first frame.
// - Invariant constraints are assumed where they prune paths, in the step's
//   first frame: a transition only leaves a state that meets them. Neither
//   the base case nor the step's second frame assumes them, so the classes
//   hold under every input, also one that breaks a constraint: the merged
//   circuit then evaluates the constraints (and everything else) as the
//   file does in every reachable state, and the paths that meet them are
//   the same. Simulation only counts a pattern from the first frame on
//   while the constraints held in its earlier frames.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

struct correspondence {
    // Per variable: its own positive literal, or the literal of an earlier
    // signal equal to it in every reachable state.
    std::vector<literal> replacement;
    // Whether the induction reached its fixpoint within the conflict limit;
    // without it, nothing is replaced.
    bool complete = true;
    std::uint64_t conflicts = 0;
};

correspondence find_correspondence(const model& m, std::uint64_t conflict_limit);

} // namespace korvel::aiger
