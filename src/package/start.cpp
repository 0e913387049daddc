#include "package/start.h"

#include <bdd.h>

#include "package/cache_growth.h"
#include "package/table_growth.h"
#include "package/tuning.h"

namespace korvel::package {

namespace {

// A cache asked for beyond the ratio is one the user sized on purpose; a
// ratio of its own would make it grow to a large part of the table.
bool cache_below_ratio(int node_number, int cache_size) {
    return node_number / tuning::nodes_per_cache_entry > cache_size;
}

} // namespace

int starting_cache_size(int node_number, int cache_size) {
    return cache_below_ratio(node_number, cache_size) ? tuning::placeholder_cache_size : cache_size;
}

int start(int node_number, int cache_size) {
    if (const int error = bdd_init(node_number, starting_cache_size(node_number, cache_size)); error < 0)
        return error;
    const bool follow_work = cache_below_ratio(node_number, cache_size);
    if (follow_work)
        caches_follow_node_table(tuning::nodes_per_cache_entry);
    else
        caches_keep_their_size();
    bdd_setmaxincrease(tuning::max_node_table_increase);
    start_table_growth(follow_work);
    return 0;
}

void shut_down() {
    // The package leaves its variable tables dangling at the end, and frees
    // them a second time when no variable was made since it started; making
    // one first hands it live tables to free.
    if (bdd_varnum() == 0) bdd_setvarnum(1);
    bdd_done();
}

} // namespace korvel::package
