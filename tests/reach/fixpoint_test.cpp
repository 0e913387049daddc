// Iterations of the fixpoint, with and without stopping at a final state.

#include <random>
#include <vector>

#include "bdd_fixture.h"
#include "reach/reach_algorithm.h"
#include "solver_probe.h"
#include "tiny_model.h"

namespace {

// Counts the images computed, to tell a stopped step from a fixpoint step,
// and those that started from the states added last rather than from the
// whole reached set.
struct counting_solver : solver_probe<sat::ReachAlgorithm> {
    using solver_probe::solver_probe;
    using solver_probe::next_image;
    int images = 0;
    int images_of_added_states = 0;
    bdd image_step(const bdd& from) override {
        ++images;
        if (from != reached) ++images_of_added_states;
        return sat::ReachAlgorithm::image_step(from);
    }
};

using fixpoint_test = bdd_package_test;

TEST_F(fixpoint_test, run_counts_growing_iterations_and_stops_on_request) {
    struct row {
        const char* what;
        int initial;  // state number on the chain 0 -> 1 -> 2 -> 3 -> 4; -1: none
        bool no_transitions;
        int final;
        bool stop;
        int iteration;
        int images;
    };
    const std::vector<row> rows = {
        {"to the fixpoint past the final state", 0, false, 2, false, 4, 5},
        {"stopped at the final state", 0, false, 2, true, 2, 2},
        {"final at the end of the chain", 0, false, 4, true, 4, 4},
        {"initial state final, stopped", 0, false, 0, true, 0, 0},
        {"initial state final, to the fixpoint", 0, false, 0, false, 4, 5},
        {"final state unreachable", 0, false, 6, false, 4, 5},
        {"final state unreachable, stop requested", 0, false, 6, true, 4, 5},
        {"midway start", 2, false, 1, false, 2, 3},
        {"no transitions", 0, true, 2, false, 0, 1},
        {"no initial state", -1, false, 0, true, 0, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        tiny_model model(3);
        const bdd initial = r.initial < 0 ? bddfalse : model.state(model.digits(r.initial));
        const bdd final = model.state(model.digits(r.final));
        counting_solver reach(initial, r.no_transitions ? bddfalse : model.chain(5), final,
                              model.variables0(), model.variables1());
        const bdd result = reach.run(r.stop);
        EXPECT_EQ(reach.iteration, r.iteration);
        EXPECT_EQ(reach.images, r.images);
        EXPECT_EQ(result, reach.reached & final);
        // A further step changes nothing, and a stopped one computes no image.
        const int images = reach.images;
        EXPECT_FALSE(reach.step(r.stop));
        EXPECT_EQ(reach.images - images, r.stop && result != bddfalse ? 0 : 1);
    }
}

TEST_F(fixpoint_test, every_iteration_adds_the_states_one_transition_further) {
    tiny_model model(3);
    counting_solver reach(model.state("000"), model.chain(8), bddfalse, model.variables0(),
                          model.variables1());
    bdd expected = model.state("000");
    for (int i = 1; i < 8; ++i) {
        EXPECT_TRUE(reach.step(false));
        expected |= model.state(model.digits(i));
        EXPECT_EQ(reach.reached, expected);
        EXPECT_EQ(reach.iteration, i);
    }
    EXPECT_FALSE(reach.step(false));
    EXPECT_EQ(reach.reached, bddtrue);
    EXPECT_EQ(reach.iteration, 7);
}

TEST_F(fixpoint_test, images_of_the_added_states_reach_the_same_sets) {
    // Random graphs on 256 states, each state with a few successors: their
    // breadth-first layers have smaller diagrams than the reached sets, so
    // a solver that looks at every iteration starts some images from them.
    tiny_model model(8);
    std::mt19937 random(7);
    int images_of_added_states = 0;
    for (int graph = 0; graph < 20; ++graph) {
        bdd relation = bddfalse;
        for (int from = 0; from < 256; ++from) {
            for (int k = 0; k < 2; ++k) {
                const int to = static_cast<int>(random() % 256);
                relation |= model.state(model.digits(from)) & model.next_state(model.digits(to));
            }
        }
        const bdd initial = model.state(model.digits(graph));
        counting_solver whole(initial, relation, bddfalse, model.variables0(), model.variables1());
        counting_solver looking(initial, relation, bddfalse, model.variables0(), model.variables1());
        looking.next_image.set_slow_image({});
        whole.next_image.set_slow_image(sat::image_input::clock::duration::max());
        bool grew = true;
        while (grew) {
            grew = whole.step(false);
            EXPECT_EQ(looking.step(false), grew);
            ASSERT_EQ(looking.reached, whole.reached) << "graph " << graph << ", iteration " << whole.iteration;
        }
        EXPECT_EQ(looking.iteration, whole.iteration);
        EXPECT_EQ(whole.images_of_added_states, 0);
        images_of_added_states += looking.images_of_added_states;
    }
    EXPECT_GT(images_of_added_states, 0);
}

} // namespace
