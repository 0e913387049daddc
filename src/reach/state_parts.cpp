#include "reach/state_parts.h"

#include "formula/variable_cube.h"
#include "formula/variable_support.h"
#include "reach/relation_clusters.h"

namespace sat {

state_parts::state_parts(const bdd& whole) : clusters_{whole} {}

// A part above the limit is not joined with others: on a hardware model's
// final states (a property of 900,000 nodes and the gates it reads) the
// joins that cluster_parts tries took longer than the whole run.
state_parts::state_parts(const std::vector<bdd>& parts) {
    const int limit = default_cluster_limit();
    std::vector<bdd> small, large;
    for (const bdd& part : parts) (bdd_nodecount(part) > limit ? large : small).push_back(part);
    if (!small.empty() || large.empty()) clusters_ = cluster_parts(small, limit);
    clusters_.insert(clusters_.end(), large.begin(), large.end());
    if (clusters_.size() == 1) return;

    // Each variable is forgotten after the last cluster that tests it; one
    // that none tests, with the first.
    const std::size_t variables = static_cast<std::size_t>(bdd_varnum());
    std::vector<std::size_t> last_test(variables, 0);
    for (std::size_t k = 0; k < clusters_.size(); ++k)
        for (const int variable : variables_tested_list(clusters_[k]))
            last_test[static_cast<std::size_t>(variable)] = k;
    std::vector<std::vector<int>> forgotten(clusters_.size());
    for (std::size_t v = 0; v < variables; ++v) forgotten[last_test[v]].push_back(static_cast<int>(v));
    for (std::size_t k = 0; k < clusters_.size(); ++k)
        meet_steps_.push_back({clusters_[k], variable_cube(forgotten[k])});
}

// Only whether the conjunction is empty matters, so each variable goes as
// soon as no later cluster tests it: the products stay a fraction of the
// conjunction's size (a hardware model's reached sets against its final
// states: 0.34 s instead of 0.57 s by meet).
bool state_parts::met_by(const bdd& set) const {
    if (clusters_.size() == 1) return (set & clusters_.front()) != bddfalse;
    return take_product(set, meet_steps_) != bddfalse;
}

// Conjoined with the set first, the clusters constrain it step by step;
// once nothing is left the rest need not be looked at.
bdd state_parts::meet(const bdd& set) const {
    bdd product = set;
    for (const bdd& cluster : clusters_) {
        product &= cluster;
        if (product == bddfalse) break;
    }
    return product;
}

bdd state_parts::whole() const {
    bdd product = bddtrue;
    for (const bdd& cluster : clusters_) product &= cluster;
    return product;
}

} // namespace sat
