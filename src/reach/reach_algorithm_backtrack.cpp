#include "reach/reach_algorithm_backtrack.h"

#include "formula/assignments.h"

namespace sat {

ReachAlgorithmBacktrack::~ReachAlgorithmBacktrack() = default;

int ReachAlgorithmBacktrack::first_hit(const state_parts& target) {
    for (int i = 0; i <= iteration; ++i)
        if (target.met_by(frontier(i))) return i;
    return -1;
}

std::vector<bdd> ReachAlgorithmBacktrack::backtrack(const state_parts& target) {
    const int hit = first_hit(target);
    if (hit < 0) return {};
    path.assign(static_cast<std::size_t>(hit) + 1, bddfalse);
    path_index = hit;
    path[hit] = pick_assignment(target.meet(frontier(hit)), variables0);
    while (backtrack_step()) {
    }
    return path;
}

bool ReachAlgorithmBacktrack::backtrack_step() {
    if (path_index == 0) return false;
    // The state at path_index is first reached in exactly path_index
    // transitions, so it has a predecessor in the set one iteration earlier.
    const bdd predecessors = preimage(path[path_index]);
    --path_index;
    path[path_index] = pick_assignment(frontier(path_index) & predecessors, variables0);
    return true;
}

} // namespace sat
