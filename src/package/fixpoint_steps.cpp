/*
 * Passes a step's time to the cache rule and its collections, the difference of two
 * collections_so_far readings, to the table rule.
 */
#include "package/fixpoint_steps.h"

#include <bdd.h>

#include "package/cache_growth.h"
#include "package/table_growth.h"

namespace korvel::package {

int collections_so_far() {
    bddStat stats;
    bdd_stats(&stats);
    return stats.gbcnum;
}

void step_done(std::chrono::steady_clock::duration time, int collections) {
    step_took(time);
    step_collected(collections);
}

} // namespace korvel::package
