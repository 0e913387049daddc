#pragma once
// A BDD over a circuit's latches, taken out of the package that built it:
// a list of nodes whose children come before them. A node's children are
// indices: 0 is false, 1 is true, and n >= 2 the node nodes[n - 2].

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

struct latch_diagram {
    struct node {
        literal latch = 0;  // the circuit's latch literal the node tests
        std::uint32_t low = 0, high = 0;
    };
    std::vector<node> nodes;
    std::uint32_t root = 1;
};

} // namespace korvel::aiger
