#pragma once
// Reachability as a least fixpoint over BDD state sets.
//
// A state set is a BDD over the current-state variables (variables0); the
// transition relation ranges over current and next-state variables
// (variables1): a pair of assignments satisfies it when the next-state copy
// is a successor of the current-state copy. Emptiness and fixpoint tests are
// handle comparisons, since equal functions share one node.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <bdd.h>

#include "formula/variable_map.h"
#include "reach/image_input.h"
#include "reach/partitioned_relation.h"
#include "reach/state_parts.h"

namespace sat {

class ReachAlgorithm {
public:
    // Copies the problem and runs init (always this class's own).
    ReachAlgorithm(const bdd& initial_state, const bdd& transition_relation,
                   const state_parts& final_state, const variable_map& variables0,
                   const variable_map& variables1);
    ReachAlgorithm(const ReachAlgorithm&) = delete;
    ReachAlgorithm& operator=(const ReachAlgorithm&) = delete;

    // The order of the virtual operations is part of the class's interface.
    virtual ~ReachAlgorithm();
    // Turns the problem around: initial and final states change places and
    // the relation runs backwards; the computation starts afresh.
    virtual void reverse();
    // The variable correspondences, the two cubes and the renaming tables.
    virtual void init();
    // from together with its successors.
    virtual bdd image_step(const bdd& from);
    // One iteration: reached := image_step(reached), or reached together
    // with image_step of the states the last iteration added, where that
    // promises to be cheaper (the same set either way). True when reached
    // grew.
    // With stop_at_solution, a reached set that already meets the final
    // states stops at once, before any image is computed.
    virtual bool step(bool stop_at_solution);
    // Steps until nothing grows (or a final state is met, on request);
    // returns the reached final states.
    virtual bdd run(bool stop_at_solution);
    // Whether some state of from has a successor in to.
    virtual bool is_transition(const bdd& from, const bdd& to);
    // Successors of from: one relational product over the current-state
    // variables, renamed back to current-state variables.
    virtual bdd image(const bdd& from);
    // Predecessors of to.
    virtual bdd preimage(const bdd& to);
    // Restarts from the newest of a gap-free series of frontier files.
    virtual void resume();

    // Takes the relation as the conjunction of parts instead of the one
    // given to the constructor. Parts that fit in one cluster (see
    // relation_clusters.h) become the monolithic relation, used as before;
    // otherwise images, preimages and transition tests go through the
    // clusters, one relational product each, and the monolithic relation is
    // never built. Results are the same sets either way.
    void use_transition_parts(const std::vector<bdd>& parts);
    // The relation as the solver holds it: its clusters, or the one
    // monolithic relation.
    std::vector<bdd> transition_clusters() const;

    // Checks a path independently of how it was found: its first state is
    // initial, its last final, and each state is a successor of the one
    // before. The first defect found is named on standard error.
    bool check_solution(const bdd& initial, const state_parts& final,
                        const std::vector<bdd>& path);

    // Variable exchanges. Each is one simultaneous renaming, equal to the
    // variable-by-variable substitution chain. A renaming must not merge two
    // variables that f both uses (f over next-state variables for
    // rename_next_to_current, over current-state ones for
    // rename_current_to_next); the package rejects that with an error.
    // The swap is a permutation and takes any f.
    bdd rename_next_to_current(const bdd& f) const;
    bdd rename_current_to_next(const bdd& f) const;
    bdd swap_current_next(const bdd& f) const;

    // prefix_NNN.bdd, the iteration with at least three digits.
    std::string frontier_file_name(int i) const;
    // Writes reached to the file of the current iteration; nothing without
    // a prefix. The file appears under its name only once it is complete.
    void save_reached();

protected:
    struct pair_release {
        void operator()(bddPair* pair) const { bdd_freepair(pair); }
    };
    using renaming = std::unique_ptr<bddPair, pair_release>;

    bdd initial_state;
    // bddfalse while the relation is kept in clusters.
    bdd transition_relation;
    state_parts final_state;
    variable_map variables0;
    variable_map variables1;
    int iteration = 0;
    int variable_count = 0;
    std::map<int, int> current_to_next;
    std::map<int, int> next_to_current;
    bdd current_cube;
    bdd next_cube;
    bdd reached;
    // The reached set before the last iteration (bddfalse when unknown).
    bdd previous_reached;
    // Whether the next image starts from reached or from what it added.
    image_input next_image;
    std::string file_prefix;

private:
    // The relation in clusters; empty when it is monolithic.
    std::unique_ptr<partitioned_relation> clustered;

    // Built once by init, released with the object.
    renaming next_to_current_pair;
    renaming current_to_next_pair;
    renaming swap_pair;
};

} // namespace sat
