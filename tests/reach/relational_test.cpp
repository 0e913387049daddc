// Image, pre-image, transition test and reversal on a hand-drawn machine.
//
//   00 -> 01 -> 10 <-+      11 -> 00
//                |   |
//                +---+

#include <vector>

#include "bdd_fixture.h"
#include "reach/reach_algorithm.h"
#include "solver_probe.h"
#include "tiny_model.h"

namespace {

using relational_test = bdd_package_test;
using solver = solver_probe<sat::ReachAlgorithm>;

// The machine drawn above, ready to explore from 00 towards 10. Members are initialised in the
// order declared, so model must stay first and relation before reach. Building one needs a running
// BDD package, so tests create it in their bodies, under the fixture.
struct machine {
    tiny_model model{2};
    bdd relation = model.relation({{"00", "01"}, {"01", "10"}, {"10", "10"}, {"11", "00"}});
    solver reach{model.state("00"), relation, model.state("10"), model.variables0(),
                 model.variables1()};
};

TEST_F(relational_test, image_and_preimage_follow_the_edges) {
    machine m;
    const tiny_model& s = m.model;
    struct row {
        std::vector<const char*> set, successors, predecessors;
    };
    // For {01, 11} the successors are 10 and 00, while the only predecessor is 00, because no edge
    // enters 11. For the same reason 11 is missing from the successors of the full set.
    const std::vector<row> rows = {
        {{}, {}, {}},
        {{"00"}, {"01"}, {"11"}},
        {{"01"}, {"10"}, {"00"}},
        {{"10"}, {"10"}, {"01", "10"}},
        {{"11"}, {"00"}, {}},
        {{"01", "11"}, {"10", "00"}, {"00"}},
        {{"00", "01", "10", "11"}, {"00", "01", "10"}, {"00", "01", "10", "11"}},
    };
    auto set_of = [&](const std::vector<const char*>& states) {
        bdd result = bddfalse;
        for (const char* digits : states) result |= s.state(digits);
        return result;
    };
    for (const auto& r : rows) {
        const bdd set = set_of(r.set);
        EXPECT_EQ(m.reach.image(set), set_of(r.successors));
        // A step keeps the states it started from; the plain image drops them unless an edge leads
        // back.
        EXPECT_EQ(m.reach.image_step(set), set_of(r.successors) | set);
        EXPECT_EQ(m.reach.preimage(set), set_of(r.predecessors));
    }
}

TEST_F(relational_test, is_transition_is_the_relation_on_single_states) {
    machine m;
    const char* const all[] = {"00", "01", "10", "11"};
    for (const char* from : all)
        for (const char* to : all) {
            // The expected answer comes from the relation itself: fixing the current state and the
            // next state leaves something only if that edge exists.
            const bool edge = (m.relation & m.model.state(from) & m.model.next_state(to)) != bddfalse;
            EXPECT_EQ(m.reach.is_transition(m.model.state(from), m.model.state(to)), edge)
                << from << " -> " << to;
        }
    // Sets: true when some state of the first has a successor in the second.
    EXPECT_TRUE(m.reach.is_transition(m.model.states({"11", "10"}), m.model.states({"00"})));
    // The successors of 00 and 01 are 01 and 10, neither of which is in the second set.
    EXPECT_FALSE(m.reach.is_transition(m.model.states({"00", "01"}), m.model.states({"11", "00"})));
}

TEST_F(relational_test, preimage_of_image_contains_states_with_successors) {
    machine m;
    const bdd s = m.model.states({"00", "11", "10"});
    // The image of s is {00, 01, 10}, whose preimage is all four states. Intersecting with s drops
    // the extra 01. The law holds here because every state has a successor; one without would be
    // lost.
    EXPECT_EQ(m.reach.preimage(m.reach.image(s)) & s, s);
}

TEST_F(relational_test, reverse_explores_backwards_from_the_final_states) {
    machine m;
    EXPECT_EQ(m.reach.run(false), m.model.state("10"));
    ASSERT_EQ(m.reach.iteration, 2);
    // Reversing swaps the initial and final states, turns the edges round and restarts from
    // iteration 0, discarding the set reached forwards.
    m.reach.reverse();
    EXPECT_EQ(m.reach.iteration, 0);
    EXPECT_EQ(m.reach.initial_state, m.model.state("10"));
    EXPECT_EQ(m.reach.final_state.whole(), m.model.state("00"));
    EXPECT_EQ(m.reach.reached, m.model.state("10"));
    EXPECT_TRUE(m.reach.is_transition(m.model.state("01"), m.model.state("00")));
    EXPECT_FALSE(m.reach.is_transition(m.model.state("00"), m.model.state("01")));
    // Backwards: 10, then 01, then 00, then 11.
    EXPECT_EQ(m.reach.run(false), m.model.state("00"));
    EXPECT_EQ(m.reach.iteration, 3);
    // Forwards 11 stayed unreached, but backwards it is found through its edge to 00, so all four
    // states are covered and the set is the constant true.
    EXPECT_EQ(m.reach.reached, bddtrue);

    m.reach.reverse();
    // Two reversals must give back exactly the original relation; equal sets share one diagram, so
    // plain equality is enough to check it.
    EXPECT_EQ(m.reach.transition_relation, m.relation);
}

} // namespace
