/*
 * Adds a report to the fixpoint run: one entry for the starting set and one after each step that
 * grows it. The base run calls step virtually, so its loop comes back through the version here,
 * and a derived class can replace print_iteration alone.
 */
#include "reach/reach_algorithm_print.h"

#include <ostream>

#include "formula/assignments.h"
#include "formula/exact_count.h"

namespace sat {

// The stream is kept by pointer and must outlive this object.
ReachAlgorithmPrint::ReachAlgorithmPrint(const bdd& initial_state, const bdd& transition_relation,
                                         const state_parts& final_state, const variable_map& variables0,
                                         const variable_map& variables1, std::ostream& out)
    : ReachAlgorithm(initial_state, transition_relation, final_state, variables0, variables1),
      out(&out),
      state_counter(counted_levels(this->variables0)) {}

bool ReachAlgorithmPrint::step(bool stop_at_solution) {
    // The stopping test comes first so that a stopped step reports nothing.
    if (stop_at_solution && final_state.met_by(reached)) return false;
    const bool grew = ReachAlgorithm::step(stop_at_solution);
    if (grew) print_iteration();
    return grew;
}

bdd ReachAlgorithmPrint::run(bool stop_at_solution) {
    print_iteration();
    return ReachAlgorithm::run(stop_at_solution);
}

void ReachAlgorithmPrint::print_iteration() {
    // A stream at default precision shows six significant digits of the double, so 1048576 states
    // print as 1.04858e+06.
    const double states = count_assignments(reached, variables0).convert_to<double>();
    *out << "ITERATION " << iteration << std::endl;
    *out << "bdd size                   : " << bdd_nodecount(reached) << std::endl;
    *out << "number of reachable states : " << states << "\n" << std::endl;
}

} // namespace sat
