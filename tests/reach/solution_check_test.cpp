// The independent check of a path and the first defect it names.

#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "reach/reach_algorithm.h"
#include "tiny_model.h"

namespace {

using solution_check_test = bdd_package_test;

TEST_F(solution_check_test, names_the_first_defect_in_order) {
    struct row {
        std::vector<int> path;  // state numbers on the chain 0 -> 1 -> 2 -> 3
        int initial, final;
        const char* message;    // empty: the path passes
    };
    const std::string where = "ReachAlgorithm::check_solution : ";
    // A row with two defects fixes the order of the checks: {1, 0, 0} starts and ends wrong, but
    // only the start is named. The numbers in a transition message are positions in the path, not
    // states: in {0, 1, 3} the missing edge 1 -> 3 is reported as 1 -> 2.
    const std::vector<row> rows = {
        {{}, 0, 3, "empty solution!"},
        {{1, 2, 3}, 0, 3, "solution start wrong!"},
        {{1, 0, 0}, 0, 3, "solution start wrong!"},
        {{0, 1, 2}, 0, 3, "solution end wrong!"},
        {{0, 1, 3}, 0, 3, "transition 1 -> 2 wrong!"},
        {{0, 2, 3}, 0, 3, "transition 0 -> 1 wrong!"},
        {{0, 1, 1, 2, 3}, 0, 3, "transition 1 -> 2 wrong!"},
        {{0, 1, 2, 3}, 0, 3, ""},
        {{2}, 2, 2, ""},
        {{2, 3}, 2, 3, ""},
    };
    tiny_model model(2);
    // The solver supplies the relation, while both end sets are arguments of check_solution, so
    // its own initial and final sets can stay empty.
    sat::ReachAlgorithm reach(bddfalse, model.chain(4), bddfalse, model.variables0(),
                              model.variables1());
    for (const auto& r : rows) {
        std::vector<bdd> path;
        for (int number : r.path) path.push_back(model.state(model.digits(number)));
        testing::internal::CaptureStderr();
        const bool passed = reach.check_solution(model.state(model.digits(r.initial)),
                                                 model.state(model.digits(r.final)), path);
        const std::string diagnosis = testing::internal::GetCapturedStderr();
        // A passing path must leave stderr silent, so an empty expectation also stands for a true
        // result.
        const std::string expected = *r.message ? where + r.message + "\n" : "";
        EXPECT_EQ(diagnosis, expected) << testing::PrintToString(r.path);
        EXPECT_EQ(passed, expected.empty()) << testing::PrintToString(r.path);
    }
}

} // namespace
