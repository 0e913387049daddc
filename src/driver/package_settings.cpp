#include "driver/package_settings.h"

#include <algorithm>

#include <bdd.h>

namespace korvel {

void set_package_growth(int node_number, int cache_size) {
    // A cache asked for beyond one entry per nodes_per_cache_entry nodes
    // sets the ratio itself, so that the caches start at the size asked for.
    bdd_setcacheratio(std::max(1, std::min(nodes_per_cache_entry, node_number / cache_size)));
    bdd_setmaxincrease(max_node_table_increase);
}

} // namespace korvel
