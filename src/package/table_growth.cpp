/*
 * Sets the share of nodes a collection must leave free; once a step raises it, quieter steps never
 * lower it, only start_table_growth does.
 */
#include "package/table_growth.h"

#include <bdd.h>

#include "package/tuning.h"

namespace korvel::package {

namespace {
bool following_work = false;
} // namespace

void start_table_growth(bool follow_work) {
    following_work = follow_work;
    bdd_setminfreenodes(tuning::package_min_free_percent);
}

void step_collected(int collections) {
    if (following_work && collections >= tuning::collections_per_step_limit)
        bdd_setminfreenodes(tuning::busy_min_free_percent);
}

} // namespace korvel::package
