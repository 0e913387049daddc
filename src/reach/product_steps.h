#pragma once
// A conjunction taken cluster by cluster, each step followed by the
// quantification of the variables no later step needs: images and
// preimages from a relation's clusters, and the question whether a set
// meets a state set kept in parts.

#include <vector>

#include <bdd.h>

namespace sat {

struct product_step {
    bdd cluster;
    bdd cube; // the variables quantified after the cluster; bddtrue: none
};

// exists ... start and every step's cluster, with each step's cube
// quantified right after it; stops early at false.
bdd take_product(const bdd& start, const std::vector<product_step>& steps);

} // namespace sat
