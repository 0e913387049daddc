#pragma once
// The REACH run's solver with its reached sets in frontier files, one table
// row per iteration.

#include "reach/reach_algorithm_backtrack_disk.h"

class DiskAlgorithm : public sat::ReachAlgorithmBacktrackDisk {
public:
    using sat::ReachAlgorithmBacktrackDisk::ReachAlgorithmBacktrackDisk;
    ~DiskAlgorithm() override;

    void print_iteration() override;
};
