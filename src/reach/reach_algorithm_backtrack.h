#pragma once
// Extraction of one shortest path from the reached sets of the iterations,
// walking back from the first set that meets the target.

#include <vector>

#include "reach/reach_algorithm_print.h"

namespace sat {

class ReachAlgorithmBacktrack : public ReachAlgorithmPrint {
public:
    using ReachAlgorithmPrint::ReachAlgorithmPrint;
    ~ReachAlgorithmBacktrack() override;

    // The reached set after iteration i (0 is the starting set), for i from
    // 0 to iteration; each store keeps them its own way.
    virtual bdd frontier(int i) = 0;
    // Steps back one position: picks a predecessor of the state chosen last
    // from the set of the iteration before. False once position 0 is done.
    virtual bool backtrack_step();
    // After run: single states from an initial state to a target state, one
    // transition apart, with as few transitions as any such path has. Empty
    // when no reached set meets target.
    virtual std::vector<bdd> backtrack(const state_parts& target);

    // The first iteration whose reached set meets target, or -1.
    int first_hit(const state_parts& target);

protected:
    int path_index = 0;
    std::vector<bdd> path;
};

} // namespace sat
