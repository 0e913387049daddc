// Caches that follow the node table grow in stages with the time a long
// computation has spent in its steps.

#include <chrono>

#include "bdd_fixture.h"
#include "formula/cache_growth.h"

namespace {

using namespace std::chrono_literals;
using cache_growth = bdd_package_test;

// The package's nodes per cache entry, read by setting it to a ratio that
// keeps the caches small and back.
int nodes_per_entry() {
    const int ratio = bdd_setcacheratio(1000);
    bdd_setcacheratio(ratio);
    return ratio;
}

TEST_F(cache_growth, caches_grow_in_stages_as_the_steps_take_time) {
    sat::caches_follow_node_table(16);
    EXPECT_EQ(nodes_per_entry(), 16);
    sat::step_took(200ms);
    EXPECT_EQ(nodes_per_entry(), 16);
    sat::step_took(50ms);
    EXPECT_EQ(nodes_per_entry(), sat::dense_nodes_per_entry);
    sat::step_took(700ms);
    EXPECT_EQ(nodes_per_entry(), sat::dense_nodes_per_entry);
    sat::step_took(50ms);
    EXPECT_EQ(nodes_per_entry(), sat::denser_nodes_per_entry);
    sat::step_took(10s);
    EXPECT_EQ(nodes_per_entry(), sat::denser_nodes_per_entry);
}

TEST_F(cache_growth, a_large_table_keeps_the_dense_ratio) {
    bdd_setvarnum(1);  // see the fixture: done needs live variable tables
    bdd_done();
    bdd_init(sat::denser_table_limit + 1, 1000);
    sat::caches_follow_node_table(16);
    sat::step_took(2s);
    EXPECT_EQ(nodes_per_entry(), sat::dense_nodes_per_entry);
}

TEST_F(cache_growth, following_the_table_again_starts_over) {
    sat::caches_follow_node_table(16);
    sat::step_took(2s);
    sat::caches_follow_node_table(16);
    sat::step_took(100ms);
    EXPECT_EQ(nodes_per_entry(), 16);
}

} // namespace
