#pragma once
// The solver of the REACH run: reached sets kept in memory, one table row
// per iteration.

#include "reach/reach_algorithm_backtrack_memory.h"

class MemoryAlgorithm : public sat::ReachAlgorithmBacktrackMemory {
public:
    using sat::ReachAlgorithmBacktrackMemory::ReachAlgorithmBacktrackMemory;
    ~MemoryAlgorithm() override;

    void print_iteration() override;
};
