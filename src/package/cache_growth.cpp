#include "package/cache_growth.h"

#include <bdd.h>

#include "package/tuning.h"

namespace korvel::package {

namespace {
// Nodes per cache entry in force while the caches follow the table; 0 when
// they keep the size they were given.
int ratio_in_force = 0;
std::chrono::steady_clock::duration work_done{};

int ratio_for_work_done() {
    if (work_done >= tuning::very_slow_work && bdd_getallocnum() <= tuning::denser_table_limit)
        return tuning::denser_nodes_per_entry;
    if (work_done >= tuning::slow_work) return tuning::dense_nodes_per_entry;
    return ratio_in_force;
}
} // namespace

void caches_follow_node_table(int nodes_per_entry) {
    ratio_in_force = nodes_per_entry;
    work_done = {};
    bdd_setcacheratio(nodes_per_entry);
}

void caches_keep_their_ratio(int nodes_per_entry) {
    ratio_in_force = 0;
    work_done = {};
    bdd_setcacheratio(nodes_per_entry);
}

void caches_keep_their_size() {
    ratio_in_force = 0;
    work_done = {};
}

void step_took(std::chrono::steady_clock::duration time) {
    if (ratio_in_force == 0) return;
    work_done += time;
    // The table may have grown past the limit during the step.
    const int ratio = ratio_for_work_done();
    if (ratio != ratio_in_force) {
        ratio_in_force = ratio;
        bdd_setcacheratio(ratio);
    }
}

} // namespace korvel::package
