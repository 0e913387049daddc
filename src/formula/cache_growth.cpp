#include "formula/cache_growth.h"

#include <bdd.h>

namespace sat {

namespace {
// Nodes per cache entry while the caches follow the table; 0 when they
// keep the size they were given.
int nodes_per_cache_entry = 0;
std::chrono::steady_clock::duration work_done{};

int ratio_for_work_done() {
    if (work_done >= very_slow_work && bdd_getallocnum() <= denser_table_limit) return denser_nodes_per_entry;
    if (work_done >= slow_work) return dense_nodes_per_entry;
    return nodes_per_cache_entry;
}
} // namespace

void caches_follow_node_table(int nodes_per_entry) {
    nodes_per_cache_entry = nodes_per_entry;
    work_done = {};
    bdd_setcacheratio(nodes_per_entry);
}

void step_took(std::chrono::steady_clock::duration time) {
    if (nodes_per_cache_entry == 0) return;
    work_done += time;
    // The table may have grown past the limit during the step.
    const int ratio = ratio_for_work_done();
    if (ratio != nodes_per_cache_entry) {
        nodes_per_cache_entry = ratio;
        bdd_setcacheratio(ratio);
    }
}

} // namespace sat
