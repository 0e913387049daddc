#include "formula/cache_growth.h"

#include <bdd.h>

namespace sat {

namespace {
// Nodes per cache entry while the caches follow the table; 0 when they
// keep the size they were given.
int nodes_per_cache_entry = 0;
std::chrono::steady_clock::duration work_done{};
} // namespace

void caches_follow_node_table(int nodes_per_entry) {
    nodes_per_cache_entry = nodes_per_entry;
    work_done = {};
    bdd_setcacheratio(nodes_per_entry);
}

void step_took(std::chrono::steady_clock::duration time) {
    if (nodes_per_cache_entry <= dense_nodes_per_entry) return;
    work_done += time;
    if (work_done >= slow_work) caches_follow_node_table(dense_nodes_per_entry);
}

} // namespace sat
