#include "reach/relation_clusters.h"

#include "formula/operand_order.h"

namespace sat {

namespace {
// Chosen on the hardware models of the bench README: below it the images
// make more passes than they save; above it some relations take longer to
// cluster than to solve.
int cluster_limit = 5000;
} // namespace

int default_cluster_limit() { return cluster_limit; }
void set_default_cluster_limit(int node_limit) { cluster_limit = node_limit; }

std::vector<bdd> cluster_parts(const std::vector<bdd>& parts, int node_limit) {
    if (parts.empty()) return {bddtrue};
    const std::vector<std::size_t> order = combination_order(parts);
    std::vector<bdd> clusters;
    bdd cluster = parts[order.front()];
    for (std::size_t k = 1; k < order.size(); ++k) {
        const bdd& part = parts[order[k]];
        bdd joined = cluster & part;
        if (bdd_nodecount(joined) <= node_limit) {
            cluster = std::move(joined);
        } else {
            clusters.push_back(std::move(cluster));
            cluster = part;
        }
    }
    clusters.push_back(std::move(cluster));
    return clusters;
}

} // namespace sat
