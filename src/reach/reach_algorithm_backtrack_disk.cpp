/*
 * Serves backtracking from files: the stored prefix makes the inherited run and step save each
 * reached set, and frontier reads a set back under the name it was saved with.
 */
#include "reach/reach_algorithm_backtrack_disk.h"

#include "reach/frontier_io.h"

namespace sat {

ReachAlgorithmBacktrackDisk::ReachAlgorithmBacktrackDisk(
    const bdd& initial_state, const bdd& transition_relation, const state_parts& final_state,
    const variable_map& variables0, const variable_map& variables1, std::ostream& out,
    const std::string& file_prefix)
    : ReachAlgorithmBacktrack(initial_state, transition_relation, final_state, variables0,
                              variables1, out) {
    // The member belongs to a base class, so it is set here rather than in the initializer list.
    this->file_prefix = file_prefix;
}

ReachAlgorithmBacktrackDisk::~ReachAlgorithmBacktrackDisk() = default;

bdd ReachAlgorithmBacktrackDisk::frontier(int i) {
    return load_frontier(frontier_file_name(i));
}

} // namespace sat
