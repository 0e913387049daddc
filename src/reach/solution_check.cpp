/*
 * Checks a path's start, its end and then its steps in turn, and stops at the first failure, which
 * it names on standard error.
 */
#include "reach/reach_algorithm.h"

#include <iostream>

namespace sat {

bool ReachAlgorithm::check_solution(const bdd& initial, const state_parts& final,
                                    const std::vector<bdd>& path) {
    const char* const where = "ReachAlgorithm::check_solution : ";
    if (path.empty()) {
        std::cerr << where << "empty solution!" << std::endl;
        return false;
    }
    // Overlap is enough: the first element need not lie wholly inside the initial set.
    if ((path.front() & initial) == bddfalse) {
        std::cerr << where << "solution start wrong!" << std::endl;
        return false;
    }
    if (!final.met_by(path.back())) {
        std::cerr << where << "solution end wrong!" << std::endl;
        return false;
    }
    // A path of one state has no steps and passes on its ends alone.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (!is_transition(path[i], path[i + 1])) {
            std::cerr << where << "transition " << i << " -> " << i + 1 << " wrong!" << std::endl;
            return false;
        }
    }
    return true;
}

} // namespace sat
