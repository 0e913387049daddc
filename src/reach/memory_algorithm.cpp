/*
 * Sends one formatted row per iteration to the report and leaves the flushing to row_flush.
 */
#include "reach/memory_algorithm.h"

#include <ostream>

#include "reach/iteration_row.h"

MemoryAlgorithm::~MemoryAlgorithm() = default;

void MemoryAlgorithm::print_iteration() {
    *out << sat::iteration_row(iteration, reached, state_counter);
    row_flush.row_written(*out);
}
