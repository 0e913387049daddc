/*
 * Records reached sets so that index i answers for iteration i: run puts the initial states at
 * index 0, and each step that grows appends its result.
 */
#include "reach/reach_algorithm_backtrack_memory.h"

namespace sat {

ReachAlgorithmBacktrackMemory::~ReachAlgorithmBacktrackMemory() = default;

bool ReachAlgorithmBacktrackMemory::step(bool stop_at_solution) {
    const bool grew = ReachAlgorithmPrint::step(stop_at_solution);
    if (grew) frontiers.push_back(reached);
    return grew;
}

bdd ReachAlgorithmBacktrackMemory::run(bool stop_at_solution) {
    frontiers.clear();
    frontiers.push_back(initial_state);
    // The record must be seeded first, since the base run calls the step above, which appends to
    // it.
    return ReachAlgorithmPrint::run(stop_at_solution);
}

void ReachAlgorithmBacktrackMemory::resume() {}

bdd ReachAlgorithmBacktrackMemory::frontier(int i) {
    return frontiers[static_cast<std::size_t>(i)];
}

} // namespace sat
