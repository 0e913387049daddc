#include "driver/package_settings.h"

#include <bdd.h>

#include "formula/cache_growth.h"

namespace korvel {

void set_package_growth(int node_number, int cache_size) {
    // A cache asked for beyond the ratio is one the user sized on purpose;
    // a ratio of its own would make it grow to a large part of the table.
    if (node_number / nodes_per_cache_entry > cache_size) sat::caches_follow_node_table(nodes_per_cache_entry);
    bdd_setmaxincrease(max_node_table_increase);
}

} // namespace korvel
