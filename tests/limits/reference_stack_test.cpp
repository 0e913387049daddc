// A garbage collection deep inside a package operation, right after the
// variables were laid out: the package's reference stack is new then, and
// the collection must not take leftovers in it for nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <bdd.h>

#include "package/start.h"
#include "reader/parse_result.h"

namespace {

TEST(reference_stack, a_collection_deep_in_an_operation_finds_no_leftovers) {
    constexpr int n = 100;
    bdd_init(1000, 100);
    {
        // The allocator hands back the block of a size freed last: the
        // reference stack of n variables (2n + 4 entries) gets this one,
        // full of values far past the node table.
        std::vector<int> leftovers(2 * n + 4, 0x3f3f3f3f);
    }
    sat::parse_result record;
    record.set_logic("SAT");
    for (int i = 0; i < n; ++i) record.declare_variable("x" + std::to_string(i));
    record.layout_variables();

    // Two cubes that differ in the last variable only: their disjunction
    // descends to the bottom before it makes its first node.
    bdd all_ones = bddtrue, last_zero = bdd_nithvar(n - 1);
    for (int i = n - 1; i >= 0; --i) all_ones = bdd_ithvar(i) & all_ones;
    for (int i = n - 2; i >= 0; --i) last_zero = bdd_ithvar(i) & last_zero;
    // Fill the node table with dead nodes, one at a time, so that the
    // first new node needs a collection.
    for (int i = 0; i < n && bdd_getallocnum() > bdd_getnodenum(); ++i)
        for (int j = i + 1; j < n && bdd_getallocnum() > bdd_getnodenum(); ++j) bdd_ithvar(i) & bdd_ithvar(j);
    ASSERT_EQ(bdd_getallocnum(), bdd_getnodenum());

    const bdd either = all_ones | last_zero;
    bdd expected = bddtrue;
    for (int i = n - 2; i >= 0; --i) expected = bdd_ithvar(i) & expected;
    EXPECT_TRUE(either == expected);
    korvel::package::shut_down();
}

} // namespace
