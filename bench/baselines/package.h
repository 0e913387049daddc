#pragma once
// Starts BuDDy the way korvel starts it, with the numbers of korvel's own
// table (src/package/tuning.h), so that a baseline measures the same
// package work: when the cache asked for is less than one entry per
// nodes_per_cache_entry nodes, the operation caches grow with the node
// table at that ratio; the node table grows in steps of up to
// max_node_table_increase nodes. korvel's caches also grow in stages as a
// fixpoint takes time, and its table is kept half free once a step needs
// several collections: those rules answer the cost of korvel's own work,
// which the baselines measure korvel against, so the baselines keep the
// package's fixed ratio and free share. (korvel also starts such caches
// with a few entries, as they are resized at once, and puts its large
// tables on huge pages; neither is package work, and a hand-written program
// linked with the shared library does neither.)

#include <bdd.h>

#include "package/tuning.h"

namespace baseline {

inline void start_package(int nodes, int cache) {
    namespace tuning = korvel::package::tuning;
    bdd_init(nodes, cache);
    if (nodes / tuning::nodes_per_cache_entry > cache) bdd_setcacheratio(tuning::nodes_per_cache_entry);
    bdd_setmaxincrease(tuning::max_node_table_increase);
}

} // namespace baseline
