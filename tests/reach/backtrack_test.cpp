// Shortest paths from the reached sets kept in memory.

#include <sstream>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/assignments.h"
#include "reach/memory_algorithm.h"
#include "solver_probe.h"
#include "tiny_model.h"

namespace {

// Runs the in-memory reachability algorithm on small models of two or three state bits and checks
// the paths it traces back and the sets it stores. Each test builds a relation, lets run compute
// the reached sets, and only then asks first_hit, backtrack or frontier, which read what the run
// left behind. This solver opens the stored frontiers to the tests, so that they can be counted
// and compared with sets built by hand.
struct memory_solver : solver_probe<MemoryAlgorithm> {
    using solver_probe::solver_probe;
    using sat::ReachAlgorithmBacktrackMemory::frontiers;
};

using backtrack_test = bdd_package_test;

// Digits come in variable order with the lowest bit first, so state 1 of a two-bit model reads 10
// and state 2 reads 01.
std::vector<std::string> texts(const std::vector<bdd>& path, const tiny_model& model) {
    std::vector<std::string> result;
    for (const bdd& state : path) result.push_back(sat::assignment_string(state, model.variables0()));
    return result;
}

TEST_F(backtrack_test, path_takes_the_fewest_transitions) {
    struct row {
        const char* what;
        int length;                                // chain 0 -> 1 -> ... -> length - 1
        std::vector<std::pair<int, int>> extra;    // further edges
        int initial, final;
        std::vector<const char*> path;             // empty: final never reached
    };
    // In the last row the edge 0 -> 3 reaches the final state in the first step, while state 2
    // takes two. A full run therefore goes on past the hit, and the path must still start from the
    // first set that holds the final state, not from the last one.
    const std::vector<row> rows = {
        {"chain", 4, {}, 0, 3, {"00", "10", "01", "11"}},
        {"shortcut", 4, {{0, 2}}, 0, 3, {"00", "01", "11"}},
        {"start is final", 4, {}, 1, 1, {"10"}},
        {"final behind the start", 4, {}, 2, 1, {}},
        {"short path, deep fixpoint", 4, {{0, 3}}, 0, 3, {"00", "11"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        tiny_model model(2);
        bdd relation = model.chain(r.length);
        for (const auto& [from, to] : r.extra)
            relation |= model.state(model.digits(from)) & model.next_state(model.digits(to));
        const bdd initial = model.state(model.digits(r.initial));
        const bdd final = model.state(model.digits(r.final));
        std::vector<std::string> expected(r.path.begin(), r.path.end());
        for (const bool stop : {false, true}) {
            std::ostringstream out;
            MemoryAlgorithm reach(initial, relation, final, model.variables0(), model.variables1(),
                                  out);
            reach.run(stop);
            // The index of the first set that meets final equals the number of transitions: 2 for
            // the three states of the shortcut, 0 when the start is final, and -1 for the empty
            // path of a state never reached.
            EXPECT_EQ(reach.first_hit(final), static_cast<int>(r.path.size()) - 1);
            const std::vector<bdd> path = reach.backtrack(final);
            EXPECT_EQ(texts(path, model), expected) << "stop at solution " << stop;
            if (!path.empty()) {
                EXPECT_TRUE(reach.check_solution(initial, final, path));
            }
            // A second call recomputes the same path.
            EXPECT_EQ(reach.backtrack(final), path);
        }
    }
}

TEST_F(backtrack_test, among_equal_choices_the_picked_assignment_decides) {
    // Two middle states lead to 11; the pick takes the package's satone
    // path (a = 0, then b = 1).
    tiny_model model(2);
    // Both ways from 00 to 11 take two transitions, so length cannot decide between them. A change
    // to the pick rule shows up here as 10 in the middle.
    const bdd relation =
        model.relation({{"00", "01"}, {"00", "10"}, {"01", "11"}, {"10", "11"}});
    std::ostringstream out;
    MemoryAlgorithm reach(model.state("00"), relation, model.state("11"), model.variables0(),
                          model.variables1(), out);
    reach.run(false);
    EXPECT_EQ(texts(reach.backtrack(model.state("11")), model),
              (std::vector<std::string>{"00", "01", "11"}));
}

TEST_F(backtrack_test, memory_store_keeps_one_nested_set_per_iteration) {
    tiny_model model(3);
    std::ostringstream out;
    memory_solver reach(model.state("000"), model.chain(6), bddfalse, model.variables0(),
                        model.variables1(), out);
    reach.run(false);
    // The chain covers states 0 to 5 of the eight possible: the start set and five steps that each
    // add one state, hence six stored sets. Set i holds all states from 0 to i, not just the
    // newest.
    ASSERT_EQ(reach.iteration, 5);
    ASSERT_EQ(reach.frontiers.size(), 6u);
    bdd expected = bddfalse;
    for (int i = 0; i <= 5; ++i) {
        expected |= model.state(model.digits(i));
        EXPECT_EQ(reach.frontier(i), expected);
    }
    EXPECT_EQ(reach.frontier(5), reach.reached);

    // Resuming a finished fixpoint must find nothing to add and leave the count as it was.
    reach.resume();
    EXPECT_EQ(reach.iteration, 5);
    EXPECT_EQ(reach.reached, expected);
}

TEST_F(backtrack_test, memory_store_of_a_stopped_start_holds_the_initial_states) {
    tiny_model model(2);
    std::ostringstream out;
    // The final state 11 is already among the initial ones, so the run stops before its first
    // image. The one stored set keeps both initial states, while the path holds just the one that
    // is final.
    memory_solver reach(model.states({"00", "11"}), model.chain(4), model.state("11"),
                        model.variables0(), model.variables1(), out);
    reach.run(true);
    ASSERT_EQ(reach.frontiers.size(), 1u);
    EXPECT_EQ(reach.frontiers[0], model.states({"00", "11"}));
    EXPECT_EQ(texts(reach.backtrack(model.state("11")), model), std::vector<std::string>{"11"});
}

} // namespace
