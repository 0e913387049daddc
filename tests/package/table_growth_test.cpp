// The node table is kept half free once one step of a long computation has
// needed more than one garbage collection.

#include "bdd_fixture.h"
#include "package/fixpoint_steps.h"
#include "package/table_growth.h"
#include "package/tuning.h"

namespace {

using table_growth = bdd_package_test;
using namespace korvel::package;

// The package's share of its table that a collection must leave free, read
// by setting it and back.
int min_free_percent() {
    const int percent = bdd_setminfreenodes(20);
    bdd_setminfreenodes(percent);
    return percent;
}

TEST_F(table_growth, collections_are_counted) {
    const int before = collections_so_far();
    bdd_gbc();
    bdd_gbc();
    EXPECT_EQ(collections_so_far(), before + 2);
}

TEST_F(table_growth, a_step_with_several_collections_keeps_half_the_table_free) {
    start_table_growth(true);
    EXPECT_EQ(min_free_percent(), tuning::package_min_free_percent);
    step_collected(0);
    step_collected(tuning::collections_per_step_limit - 1);
    EXPECT_EQ(min_free_percent(), tuning::package_min_free_percent);
    step_collected(tuning::collections_per_step_limit);
    EXPECT_EQ(min_free_percent(), tuning::busy_min_free_percent);
    step_collected(0);
    EXPECT_EQ(min_free_percent(), tuning::busy_min_free_percent);
    // The next run starts as the package does, whatever the last one did.
    start_table_growth(true);
    EXPECT_EQ(min_free_percent(), tuning::package_min_free_percent);
}

TEST_F(table_growth, a_run_sized_by_the_user_keeps_the_package_rule) {
    start_table_growth(false);
    step_collected(tuning::collections_per_step_limit + 5);
    EXPECT_EQ(min_free_percent(), tuning::package_min_free_percent);
}

} // namespace
