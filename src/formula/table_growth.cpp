/*
 * Sets the free share below which a collection grows the node table; a switch made by
 * step_collected holds until start_table_growth runs again.
 */
#include "formula/table_growth.h"

#include <bdd.h>

namespace sat {

namespace {
bool following_work = false;
} // namespace

void start_table_growth(bool follow_work) {
    following_work = follow_work;
    bdd_setminfreenodes(package_min_free_percent);
}

int collections_so_far() {
    bddStat stats;
    bdd_stats(&stats);
    return stats.gbcnum;
}

void step_collected(int collections) {
    if (following_work && collections >= collections_per_step_limit) bdd_setminfreenodes(busy_min_free_percent);
}

} // namespace sat
