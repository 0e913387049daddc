/*
 * Prints one table row per iteration and tells row_flush of each.
 */
#include "reach/disk_algorithm.h"

#include <ostream>

#include "reach/iteration_row.h"

DiskAlgorithm::~DiskAlgorithm() = default;

void DiskAlgorithm::print_iteration() {
    *out << sat::iteration_row(iteration, reached, state_counter);
    row_flush.row_written(*out);
}
