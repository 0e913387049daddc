#include "reach/relation_clusters.h"

#include "formula/operand_order.h"

namespace sat {

namespace {
// Chosen on the hardware models of the bench README: below it the images
// make more passes than they save; above it some relations take longer to
// cluster than to solve.
int cluster_limit = 5000;
// Parts of at most this many nodes count as small, as the operands of an
// and clause do for the reader.
constexpr int small_part_nodes = 16;
} // namespace

int default_cluster_limit() { return cluster_limit; }
void set_default_cluster_limit(int node_limit) { cluster_limit = node_limit; }

std::vector<bdd> cluster_parts(const std::vector<bdd>& parts, int node_limit) {
    if (parts.empty()) return {bddtrue};
    const std::vector<std::size_t> order = combination_order(parts);
    std::vector<bdd> clusters;
    bdd cluster = parts[order.front()];
    // Counting a cluster's nodes after every part made a relation of 16,000
    // two-node parts twice as slow to solve as its monolithic relation.
    // Small parts, taken bottom-up, grow a cluster by about their own size,
    // so the count is taken once those added since the last count could
    // have filled half the room that count left.
    int counted = bdd_nodecount(cluster);
    int added = 0;
    for (std::size_t k = 1; k < order.size(); ++k) {
        const bdd& part = parts[order[k]];
        const int part_nodes = bdd_nodecount(part);
        bdd joined = cluster & part;
        if (part_nodes <= small_part_nodes && 2 * (added + part_nodes) < node_limit - counted) {
            added += part_nodes;
            cluster = std::move(joined);
            continue;
        }
        const int joined_nodes = bdd_nodecount(joined);
        if (joined_nodes <= node_limit) {
            cluster = std::move(joined);
            counted = joined_nodes;
        } else {
            clusters.push_back(std::move(cluster));
            cluster = part;
            counted = part_nodes;
        }
        added = 0;
    }
    clusters.push_back(std::move(cluster));
    return clusters;
}

} // namespace sat
