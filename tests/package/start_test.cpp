// The package starts with the caches that the flags ask for: a cache below
// one entry per 16 nodes starts as a placeholder and must then follow the
// node table, or the run would keep a placeholder's few entries throughout.

#include <gtest/gtest.h>

#include <bdd.h>

#include "package/start.h"
#include "package/tuning.h"

namespace {

struct start_case {
    int node_number;
    int cache_size;
    bool follows_table;
};

// The package's nodes per cache entry (0 when the caches keep their size),
// read by setting a ratio and putting the old one back.
int nodes_per_entry() {
    const int ratio = bdd_setcacheratio(1000);
    if (ratio > 0) bdd_setcacheratio(ratio);
    return ratio;
}

TEST(package_start, caches_below_the_ratio_follow_the_node_table_from_the_start) {
    namespace package = korvel::package;
    const start_case cases[] = {
        {1000000, 10000, true},   // the default flags
        {1000000, 62499, true},   // just below one entry per 16 nodes
        {1000000, 62500, false},  // one entry per 16 nodes: sized by the user
        {20000, 10000, false},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "-n " << c.node_number << " -c " << c.cache_size);
        const int first_size = package::starting_cache_size(c.node_number, c.cache_size);
        EXPECT_EQ(first_size == c.cache_size, !c.follows_table);
        ASSERT_GE(package::start(c.node_number, c.cache_size), 0);
        EXPECT_EQ(nodes_per_entry(), c.follows_table ? package::tuning::nodes_per_cache_entry : 0);
        package::shut_down();
    }
}

} // namespace
