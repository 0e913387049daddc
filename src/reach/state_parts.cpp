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
    if (!small.empty()) clusters_ = cluster_parts(small, limit);
    clusters_.insert(clusters_.end(), large.begin(), large.end());
    if (clusters_.size() == 1) return;

    const int variables = bdd_varnum();
    std::vector<bool> tested_later(static_cast<std::size_t>(variables), false);
    forgotten_after_.resize(clusters_.size());
    for (std::size_t k = clusters_.size(); k-- > 0;) {
        std::vector<int> forgotten;
        for (int v = 0; v < variables; ++v)
            if (!tested_later[static_cast<std::size_t>(v)]) forgotten.push_back(v);
        forgotten_after_[k] = variable_cube(forgotten);
        const std::vector<bool> tested = variables_tested(clusters_[k]);
        for (std::size_t v = 0; v < tested.size(); ++v)
            if (tested[v]) tested_later[v] = true;
    }
}

// Only whether the conjunction is empty matters, so each variable goes as
// soon as no later cluster tests it: the products stay a fraction of the
// conjunction's size (a hardware model's reached sets against its final
// states: 0.34 s instead of 0.57 s by meet).
bool state_parts::met_by(const bdd& set) const {
    if (clusters_.size() == 1) return (set & clusters_.front()) != bddfalse;
    bdd product = set;
    for (std::size_t k = 0; k < clusters_.size() && product != bddfalse; ++k) {
        // The package takes no empty set of variables to quantify.
        product = forgotten_after_[k] == bddtrue ? product & clusters_[k]
                                                 : bdd_appex(product, clusters_[k], bddop_and, forgotten_after_[k]);
    }
    return product != bddfalse;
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
