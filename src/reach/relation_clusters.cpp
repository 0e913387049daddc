#include "reach/relation_clusters.h"

#include "formula/operand_order.h"
#include "formula/variable_support.h"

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

namespace {

// True when every variable of part lies above cluster's top variable in the
// order. Their conjunction is then part with its true leaf replaced by
// cluster: exactly the nodes of both.
bool lies_above(const bdd& part, const bdd& cluster) {
    if (cluster == bddtrue || cluster == bddfalse) return false;
    const int cluster_top = bdd_var2level(bdd_var(cluster));
    for (const int variable : variables_tested_list(part))
        if (bdd_var2level(variable) >= cluster_top) return false;
    return true;
}

} // namespace

std::vector<bdd> cluster_parts(const std::vector<bdd>& parts, int node_limit) {
    if (parts.empty()) return {bddtrue};
    const std::vector<std::size_t> order = combination_order(parts);
    std::vector<bdd> clusters;
    bdd cluster = parts[order.front()];
    // Counting a cluster's nodes after every part made a relation of 16,000
    // two-node parts twice as slow to solve as its monolithic relation. A
    // small part above the whole cluster adds exactly its own nodes, so
    // there the count is kept by adding; any other part can multiply the
    // cluster's size, even a small one, and the count is taken.
    int counted = bdd_nodecount(cluster);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const bdd& part = parts[order[k]];
        const int part_nodes = bdd_nodecount(part);
        if (part_nodes <= small_part_nodes && counted + part_nodes <= node_limit && lies_above(part, cluster)) {
            cluster &= part;
            counted += part_nodes;
            continue;
        }
        bdd joined = cluster & part;
        const int joined_nodes = bdd_nodecount(joined);
        if (joined_nodes <= node_limit) {
            cluster = std::move(joined);
            counted = joined_nodes;
        } else {
            clusters.push_back(std::move(cluster));
            cluster = part;
            counted = part_nodes;
        }
    }
    clusters.push_back(std::move(cluster));
    return clusters;
}

} // namespace sat
