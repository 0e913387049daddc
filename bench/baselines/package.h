#pragma once
// Starts BuDDy the way korvel starts it, so that a baseline measures the
// same package work: when the cache asked for is less than one entry per 16
// nodes, the operation caches grow with the node table at that ratio; the
// node table grows in steps of up to 4,000,000 nodes. (korvel also starts
// such caches with a few entries, as they are resized at once, and puts its
// large tables on huge pages; neither is package work, and a hand-written
// program linked with the shared library does neither.)

#include <bdd.h>

namespace baseline {

inline void start_package(int nodes, int cache) {
    bdd_init(nodes, cache);
    if (nodes / 16 > cache) bdd_setcacheratio(16);
    bdd_setmaxincrease(4000000);
}

} // namespace baseline
