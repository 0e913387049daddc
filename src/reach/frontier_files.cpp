#include "reach/reach_algorithm.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "reach/frontier_io.h"

namespace sat {

std::string ReachAlgorithm::frontier_file_name(int i) const {
    std::ostringstream name;
    name << file_prefix << "_" << std::setw(3) << std::setfill('0') << i << ".bdd";
    return name.str();
}

void ReachAlgorithm::save_reached() {
    if (file_prefix.empty()) return;
    save_frontier(frontier_file_name(iteration), reached);
}

void ReachAlgorithm::resume() {
    // Only a gap-free series from 000 counts: the probe stops at the first
    // number without a file.
    int last = -1;
    while (std::ifstream(frontier_file_name(last + 1))) ++last;
    if (last == -1) {
        std::cerr << "found nothing to resume!" << std::endl;
        return;
    }
    reached = load_frontier(frontier_file_name(last));
    previous_reached = bddfalse;
    next_image.reset();
    iteration = last;
}

} // namespace sat
