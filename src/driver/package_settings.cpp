#include "driver/package_settings.h"

#include <bdd.h>

#include "formula/cache_growth.h"
#include "formula/table_growth.h"

namespace korvel {

namespace {

// A cache asked for beyond the ratio is one the user sized on purpose; a
// ratio of its own would make it grow to a large part of the table.
bool cache_below_ratio(int node_number, int cache_size) {
    return node_number / nodes_per_cache_entry > cache_size;
}

constexpr int placeholder_cache_size = 100;

} // namespace

int starting_cache_size(int node_number, int cache_size) {
    return cache_below_ratio(node_number, cache_size) ? placeholder_cache_size : cache_size;
}

void set_package_growth(int node_number, int cache_size) {
    const bool follow_work = cache_below_ratio(node_number, cache_size);
    if (follow_work) sat::caches_follow_node_table(nodes_per_cache_entry);
    bdd_setmaxincrease(max_node_table_increase);
    sat::start_table_growth(follow_work);
}

} // namespace korvel
