#pragma once
// Backtracking over reached sets kept in frontier files: every iteration's
// set is saved as prefix_NNN.bdd while the run proceeds and read back from
// its file whenever backtracking asks for it. Only the current reached set
// stays in the BDD package.

#include <string>

#include "reach/reach_algorithm_backtrack.h"

namespace sat {

class ReachAlgorithmBacktrackDisk : public ReachAlgorithmBacktrack {
public:
    // file_prefix names the frontier files, unchanged: with a problem-file
    // name they lie beside the problem file.
    ReachAlgorithmBacktrackDisk(const bdd& initial_state, const bdd& transition_relation,
                                const state_parts& final_state, const variable_map& variables0,
                                const variable_map& variables1, std::ostream& out,
                                const std::string& file_prefix);
    ~ReachAlgorithmBacktrackDisk() override;

    // Reads the file of iteration i at every call; nothing is cached.
    bdd frontier(int i) override;
};

} // namespace sat
