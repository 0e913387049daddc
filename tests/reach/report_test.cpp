// Iteration reports: the default three-line report and the table row of
// the REACH run, with exact state counts at any size.

#include <sstream>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/exact_count.h"
#include "reach/memory_algorithm.h"
#include "reach/reach_algorithm_print.h"
#include "tiny_model.h"

namespace {

using report_test = bdd_package_test;

// Names v000, v001, ... in the reader's two-copy layout.
struct wide_layout {
    sat::variable_map variables0, variables1;
    // Name k takes variables 2k and 2k + 1, so k = 7 is v007 on 14 and 15. The padding length is
    // computed in unsigned arithmetic, so 1000 names are the limit: a four-digit k would wrap it
    // to a huge value and throw.
    explicit wide_layout(int names) {
        for (int k = 0; k < names; ++k) {
            std::string name = std::to_string(k);
            name = "v" + std::string(3 - name.size(), '0') + name;
            variables0.add(name, 2 * k);
            variables1.add(name, 2 * k + 1);
        }
        bdd_setvarnum(2 * names + 1);
    }
};

// The chain 0 -> 1 -> 2 does not lead to 111, so the run ends when an image adds nothing, and that
// image gets no report. The sizes follow the sets: 000 alone tests all three variables, {000, 100}
// only b and c, and adding 010 brings a back.
TEST_F(report_test, default_report_follows_every_growing_iteration) {
    tiny_model model(3);
    std::ostringstream out;
    sat::ReachAlgorithmPrint reach(model.state("000"), model.chain(3), model.state("111"),
                                   model.variables0(), model.variables1(), out);
    reach.run(false);
    EXPECT_EQ(out.str(),
              "ITERATION 0\n"
              "bdd size                   : 3\n"
              "number of reachable states : 1\n\n"
              "ITERATION 1\n"
              "bdd size                   : 2\n"
              "number of reachable states : 2\n\n"
              "ITERATION 2\n"
              "bdd size                   : 3\n"
              "number of reachable states : 3\n\n");
}

TEST_F(report_test, default_report_writes_the_count_as_a_double) {
    wide_layout layout(20);
    std::ostringstream out;
    // Over 20 names bddtrue holds 2^20 = 1048576 states, which the stream's default six digits
    // turn into 1.04858e+06. A constant BDD has no decision nodes, hence size 0.
    sat::ReachAlgorithmPrint reach(bddtrue, bddfalse, bddtrue, layout.variables0,
                                   layout.variables1, out);
    reach.run(true);
    EXPECT_EQ(out.str(),
              "ITERATION 0\n"
              "bdd size                   : 0\n"
              "number of reachable states : 1.04858e+06\n\n");
}

TEST_F(report_test, table_rows_align_in_columns_and_stop_before_an_image) {
    tiny_model model(3);
    std::ostringstream out;
    MemoryAlgorithm reach(model.state("000"), model.chain(3), model.state("010"),
                          model.variables0(), model.variables1(), out);
    reach.run(true);
    EXPECT_EQ(out.str(),
              "    0               3                 1\n"
              "    1               2                 2\n"
              "    2               3                 3\n");

    // Here the goal is the initial state itself. The chain still offers two more states, so a
    // single row shows that the goal is tested before the next image; the first run would end
    // after row 2 in any case.
    std::ostringstream once;
    MemoryAlgorithm at_start(model.state("000"), model.chain(3), model.state("000"),
                             model.variables0(), model.variables1(), once);
    at_start.run(true);
    EXPECT_EQ(once.str(), "    0               3                 1\n");
}

TEST_F(report_test, table_counts_are_exact_beyond_double_precision) {
    struct row {
        int names;
        bool all_but_one;  // every state but all-ones, else every state
        std::string count;
    };
    const std::vector<row> rows = {
        {20, false, "1048576"},
        // A double would print ...424 here.
        {70, true, "1180591620717411303423"},
        // The package's own count over 1201 variables is inf.
        {600, false, sat::power_of_two(600).str()},
        {600, true, (sat::power_of_two(600) - 1).str()},
    };
    // The package is not restarted between rows, and bdd_setvarnum can raise the variable count
    // but not lower it: 41, 141, then 1201 twice.
    for (const auto& r : rows) {  // in growing package size
        SCOPED_TRACE(r.names);
        wide_layout layout(r.names);
        bdd all_ones = bddtrue;
        for (const auto& entry : layout.variables0.by_index()) all_ones &= bdd_ithvar(entry.first);
        // all_ones is a single state over the current-state variables, so its complement holds
        // 2^names - 1 states.
        const bdd states = r.all_but_one ? !all_ones : bddtrue;
        std::ostringstream out;
        MemoryAlgorithm reach(states, bddfalse, bddfalse, layout.variables0, layout.variables1,
                              out);
        reach.run(false);
        std::istringstream row(out.str());
        // An empty report leaves these at -1, so it cannot pass for iteration 0.
        int iteration = -1, nodes = -1;
        std::string count;
        row >> iteration >> nodes >> count;
        EXPECT_EQ(iteration, 0);
        EXPECT_EQ(nodes, bdd_nodecount(states));
        EXPECT_EQ(count, r.count);
        EXPECT_EQ(out.str().back(), '\n');
    }
}

} // namespace
