// Caches that follow the node table grow in stages with the time a long
// computation has spent in its steps.

#include <chrono>

#include "bdd_fixture.h"
#include "package/cache_growth.h"
#include "package/start.h"
#include "package/tuning.h"

namespace {

using namespace std::chrono_literals;
using cache_growth = bdd_package_test;
using namespace korvel::package;

// The package's nodes per cache entry (0 when the caches keep their size),
// read by setting a ratio that keeps the caches small and putting the old
// one back.
int nodes_per_entry() {
    const int ratio = bdd_setcacheratio(1000);
    if (ratio > 0) bdd_setcacheratio(ratio);
    return ratio;
}

TEST_F(cache_growth, caches_grow_in_stages_as_the_steps_take_time) {
    caches_follow_node_table(16);
    EXPECT_EQ(nodes_per_entry(), 16);
    step_took(200ms);
    EXPECT_EQ(nodes_per_entry(), 16);
    step_took(50ms);
    EXPECT_EQ(nodes_per_entry(), tuning::dense_nodes_per_entry);
    step_took(700ms);
    EXPECT_EQ(nodes_per_entry(), tuning::dense_nodes_per_entry);
    step_took(50ms);
    EXPECT_EQ(nodes_per_entry(), tuning::denser_nodes_per_entry);
    step_took(10s);
    EXPECT_EQ(nodes_per_entry(), tuning::denser_nodes_per_entry);
}

TEST_F(cache_growth, a_large_table_keeps_the_dense_ratio) {
    shut_down();
    bdd_init(tuning::denser_table_limit + 1, 1000);
    caches_follow_node_table(16);
    step_took(2s);
    EXPECT_EQ(nodes_per_entry(), tuning::dense_nodes_per_entry);
}

TEST_F(cache_growth, following_the_table_again_starts_over) {
    caches_follow_node_table(16);
    step_took(2s);
    caches_follow_node_table(16);
    step_took(100ms);
    EXPECT_EQ(nodes_per_entry(), 16);
}

// A package started again with caches sized by the user keeps them, however
// long the last run's steps took.
TEST_F(cache_growth, a_restart_with_sized_caches_forgets_the_last_run) {
    caches_follow_node_table(16);
    step_took(100ms);
    shut_down();
    ASSERT_GE(start(20000, 10000), 0);
    step_took(2s);
    EXPECT_EQ(nodes_per_entry(), 0);
}

} // namespace
