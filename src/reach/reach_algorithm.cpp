/*
 * Grows a reached set by repeated images until nothing is added, with the relation held either as
 * one BDD or as clusters; whether clustered is set decides which way each operation goes. The
 * constructor calls init for the cubes and renaming tables that images and preimages depend on.
 * run saves the starting set and then repeats step, which saves each grown set under its iteration
 * number. reverse exchanges the two ends of the problem in place and resets the progress, so that
 * run can start again.
 */
#include "reach/reach_algorithm.h"

#include <utility>

#include "formula/variable_cube.h"
#include "package/fixpoint_steps.h"
#include "reach/relation_clusters.h"

namespace sat {

ReachAlgorithm::ReachAlgorithm(const bdd& initial_state, const bdd& transition_relation,
                               const state_parts& final_state, const variable_map& variables0,
                               const variable_map& variables1)
    : initial_state(initial_state),
      transition_relation(transition_relation),
      final_state(final_state),
      variables0(variables0),
      variables1(variables1),
      reached(initial_state) {
    // Qualified, to say what the language does anyway: a constructor runs
    // this class's init whatever the object turns out to be.
    ReachAlgorithm::init();
}

ReachAlgorithm::~ReachAlgorithm() = default;

// The two copies of a variable are matched by name, not by position. Calling init again is
// possible: the maps are cleared, and each reset frees the table held before.
void ReachAlgorithm::init() {
    variable_count = static_cast<int>(variables0.size());
    current_to_next.clear();
    next_to_current.clear();
    for (const auto& [current, name] : variables0.by_index()) {
        const int next = variables1.index_of(name);
        current_to_next[current] = next;
        next_to_current[next] = current;
    }
    current_cube = variable_cube(variables0.numbers());
    next_cube = variable_cube(variables1.numbers());

    // Simultaneous renamings: one pass of the package each, and a swap
    // needs no spare variable to park one side of a pair.
    next_to_current_pair.reset(bdd_newpair());
    current_to_next_pair.reset(bdd_newpair());
    swap_pair.reset(bdd_newpair());
    for (const auto& [current, next] : current_to_next) {
        bdd_setpair(next_to_current_pair.get(), next, current);
        bdd_setpair(current_to_next_pair.get(), current, next);
        if (current < next) {
            bdd_setpair(swap_pair.get(), current, next);
            bdd_setpair(swap_pair.get(), next, current);
        }
    }
}

bdd ReachAlgorithm::rename_next_to_current(const bdd& f) const {
    return bdd_replace(f, next_to_current_pair.get());
}

bdd ReachAlgorithm::rename_current_to_next(const bdd& f) const {
    return bdd_replace(f, current_to_next_pair.get());
}

bdd ReachAlgorithm::swap_current_next(const bdd& f) const {
    return bdd_replace(f, swap_pair.get());
}

void ReachAlgorithm::use_transition_parts(const std::vector<bdd>& parts) {
    std::vector<bdd> clusters = cluster_parts(parts, default_cluster_limit());
    if (clusters.size() == 1) {
        transition_relation = std::move(clusters.front());
        clustered.reset();
        return;
    }
    // Dropping the old relation here keeps it from being used beside the clusters and lets the
    // package reclaim its nodes.
    transition_relation = bddfalse;
    clustered = std::make_unique<partitioned_relation>(std::move(clusters), variables0.numbers(),
                                                       variables1.numbers());
}

std::vector<bdd> ReachAlgorithm::transition_clusters() const {
    return clustered ? clustered->clusters() : std::vector<bdd>{transition_relation};
}

bdd ReachAlgorithm::image(const bdd& from) {
    if (clustered) return rename_next_to_current(clustered->forward(from));
    return rename_next_to_current(bdd_appex(from, transition_relation, bddop_and, current_cube));
}

bdd ReachAlgorithm::image_step(const bdd& from) {
    const bdd successors =
        clustered ? rename_next_to_current(clustered->forward(from))
                  : rename_next_to_current(bdd_appex(from, transition_relation, bddop_and, current_cube));
    return successors | from;
}

bdd ReachAlgorithm::preimage(const bdd& to) {
    if (clustered) return clustered->backward(rename_current_to_next(to));
    return bdd_appex(rename_current_to_next(to), transition_relation, bddop_and, next_cube);
}

bool ReachAlgorithm::is_transition(const bdd& from, const bdd& to) {
    // forward leaves its result over next-state variables, so to is renamed to that copy instead
    // of renaming the image back.
    if (clustered) return (clustered->forward(from) & rename_current_to_next(to)) != bddfalse;
    return ((transition_relation & from) & rename_current_to_next(to)) != bddfalse;
}

bool ReachAlgorithm::step(bool stop_at_solution) {
    if (stop_at_solution && final_state.met_by(reached)) return false;
    // The image of the states added last reaches what the whole set's does.
    const bdd from = next_image.choose(reached, previous_reached);
    const int collections = korvel::package::collections_so_far();
    const auto start = image_input::clock::now();
    bdd next = image_step(from);
    // image_step returns only from and its successors, so the older states must be put back. With
    // transitions a to b to c and {a, b} reached from {a}, starting from {b} gives {b, c}, and the
    // union gives {a, b, c}. Without it the comparison below would see a changed set even at the
    // fixpoint.
    if (from != reached) next |= reached;
    const auto image_time = image_input::clock::now() - start;
    next_image.image_took(image_time);
    // The difference counts the package's collections since the image began, not those of the
    // whole run.
    korvel::package::step_done(image_time, korvel::package::collections_so_far() - collections);
    const bool grew = next != reached;
    previous_reached = std::move(reached);
    reached = std::move(next);
    if (grew) {
        // The number goes up before saving, because save_reached names the file after the current
        // iteration. A step that adds nothing leaves both the number and the files alone.
        ++iteration;
        save_reached();
    }
    return grew;
}

bdd ReachAlgorithm::run(bool stop_at_solution) {
    save_reached();
    while (step(stop_at_solution)) {
    }
    return final_state.meet(reached);
}

void ReachAlgorithm::reverse() {
    // A copy is needed, as initial_state is overwritten before the new final states are made from
    // it.
    const bdd initial = initial_state;
    initial_state = final_state.whole();
    final_state = state_parts(initial);
    if (clustered) {
        std::vector<bdd> swapped;
        // Renaming each cluster renames their conjunction, so the relation need not be joined. The
        // supports change with it, which is why a new partitioned_relation computes its schedules
        // and cubes afresh.
        for (const bdd& cluster : clustered->clusters()) swapped.push_back(swap_current_next(cluster));
        clustered = std::make_unique<partitioned_relation>(std::move(swapped), variables0.numbers(),
                                                           variables1.numbers());
    } else {
        transition_relation = swap_current_next(transition_relation);
    }
    iteration = 0;
    reached = initial_state;
    // The old set belongs to the other direction; left in place, it could make the next step skip
    // states whose images were never taken.
    previous_reached = bddfalse;
    next_image.reset();
}

} // namespace sat
