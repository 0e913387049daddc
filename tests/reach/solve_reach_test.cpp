// The REACH run's report for a record filled by hand (the two-bit counter
// that must reach 11), with the choices the program's driver cannot make.

#include <sstream>
#include <string>

#include "bdd_fixture.h"
#include "temp_directory.h"
#include "reach/solve_reach.h"

namespace {

using solve_reach_test = bdd_package_test;

// p toggles at every step; q toggles when p was 1.
void fill_counter(sat::parse_result& record) {
    // The logic and the names come before the layout, and the layout before the first atom,
    // because atoms are BDDs over the variables it numbers.
    record.set_logic("REACH");
    record.declare_variable("p");
    record.declare_variable("q");
    record.layout_variables();
    const sat::bdd_builder& b = record.builder;
    record.initial_state = bdd_not(b.atom("p")) & bdd_not(b.atom("q"));
    // One part per bit; their conjunction is the relation. p1 is the next-state copy and p0 the
    // current one, which plain p also names. Written p first, the counter goes from 00 to 10, 01,
    // 11 and back to 00.
    record.transition_parts = {bdd_biimp(b.atom("p1"), bdd_not(b.atom("p0"))),
                               bdd_biimp(b.atom("q1"), b.atom("q0") ^ b.atom("p0"))};
    record.final_parts = {b.atom("p"), b.atom("q")};
}

std::string report(const sat::parse_result& record, bool stop, bool backtracking, bool on_disk,
                   const std::string& file_name = "counter.txt") {
    testing::internal::CaptureStdout();
    sat::solve_reach(record, file_name, stop, backtracking, on_disk);
    const std::string text = testing::internal::GetCapturedStdout();
    // Times vary: the figure in front of " seconds" is masked.
    std::istringstream lines(text);
    std::string masked, line;
    while (std::getline(lines, line)) {
        // Only the text from " seconds elapsed" on survives, so "0.02 seconds elapsed for solving"
        // becomes "<s> seconds elapsed for solving". Other lines are kept whole, and each gets
        // back the line end that getline removed.
        const auto at = line.find(" seconds elapsed");
        masked += (at == std::string::npos ? line : "<s>" + line.substr(at)) + "\n";
    }
    return masked;
}

// The sizes follow the sets: 00 alone tests p and q, adding 10 leaves only q, adding 01 gives not
// (p and q), and all four states are the constant true without a node. From 11 the counter returns
// to 00, so there is no row 4.
const char* const table =
    "  variables: p q\n"
    "\n"
    "------------------------------------------------\n"
    "-              reach algorithm                 -\n"
    "------------------------------------------------\n"
    "iteration     bdd size     # reachable states\n"
    "    0               2                 1\n"
    "    1               1                 2\n"
    "    2               2                 3\n"
    "    3               0                 4\n"
    "\n";

// The path shows p before q in each state. The four possible transitions are one per state, since
// the relation fixes both next-state bits.
TEST_F(solve_reach_test, report_with_a_checked_path) {
    sat::parse_result record;
    fill_counter(record);
    EXPECT_EQ(report(record, false, true, false),
              std::string(table)
                  + "------------------------------------------------\n"
                    "-              validation                      -\n"
                    "------------------------------------------------\n"
                    "iteration\n"
                    "    0        00\n"
                    "    1        10\n"
                    "    2        01\n"
                    "    3        11\n"
                    "\n"
                    "number of possible transitions   : 4\n"
                    "number of reachable final states : 1\n"
                    "<s> seconds elapsed for solving reach problem\n"
                    "<s> seconds elapsed for backtracking solution\n"
                    "\n"
                    "REACH SUCCEEDED\n");
}

TEST_F(solve_reach_test, report_without_backtracking_has_no_path_and_no_backtracking_time) {
    sat::parse_result record;
    fill_counter(record);
    // Without a path the validation block shrinks to its closing blank line, and the verdict
    // follows the solving time directly.
    EXPECT_EQ(report(record, false, false, false),
              std::string(table)
                  + "\n"
                    "number of possible transitions   : 4\n"
                    "number of reachable final states : 1\n"
                    "<s> seconds elapsed for solving reach problem\n"
                    "REACH SUCCEEDED\n");
}

TEST_F(solve_reach_test, store_on_disk_prints_what_the_memory_store_prints) {
    temp_directory dir;
    sat::parse_result record;
    fill_counter(record);
    // The goal 11 turns up in the last growing iteration, so both values of stop give the same
    // four iterations and thus the same four file names. Equal text also means that the printed
    // path matches and that the report does not contain the file name.
    for (const bool stop : {false, true}) {
        const std::string in_memory = report(record, stop, true, false);
        EXPECT_EQ(report(record, stop, true, true, dir.file("counter.txt")), in_memory);
    }
    EXPECT_EQ(dir.names(), (std::set<std::string>{"counter.txt_000.bdd", "counter.txt_001.bdd",
                                                   "counter.txt_002.bdd", "counter.txt_003.bdd"}));
}

} // namespace
