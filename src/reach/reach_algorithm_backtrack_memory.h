#pragma once
// Backtracking over reached sets kept in memory: one BDD handle per
// iteration, nested, recorded while the run proceeds.

#include <vector>

#include "reach/reach_algorithm_backtrack.h"

namespace sat {

class ReachAlgorithmBacktrackMemory : public ReachAlgorithmBacktrack {
public:
    using ReachAlgorithmBacktrack::ReachAlgorithmBacktrack;
    ~ReachAlgorithmBacktrackMemory() override;

    bool step(bool stop_at_solution) override;
    // Starts the record afresh with the initial states.
    bdd run(bool stop_at_solution) override;
    // Nothing to resume from in memory.
    void resume() override;
    // No range test: callers ask for 0 to iteration only.
    bdd frontier(int i) override;

protected:
    std::vector<bdd> frontiers;
};

} // namespace sat
