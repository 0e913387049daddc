#pragma once
// The reachability fixpoint with a report before the first iteration and
// after every iteration that made the reached set grow.

#include <iosfwd>

#include "formula/model_count.h"
#include "reach/periodic_flush.h"
#include "reach/reach_algorithm.h"

namespace sat {

class ReachAlgorithmPrint : public ReachAlgorithm {
public:
    // out is not owned and must outlive the object.
    ReachAlgorithmPrint(const bdd& initial_state, const bdd& transition_relation,
                        const state_parts& final_state, const variable_map& variables0,
                        const variable_map& variables1, std::ostream& out);

    bool step(bool stop_at_solution) override;
    bdd run(bool stop_at_solution) override;
    // Iteration, node count and number of reached states, one labelled line
    // each, then an empty line.
    virtual void print_iteration();
    // Table rows are flushed once this much time has passed since the last
    // flush (a quarter of a second unless set).
    void set_flush_interval(periodic_flush::clock::duration interval) { row_flush.set_interval(interval); }

protected:
    std::ostream* out;
    // Counts reached states over the state variables, laid out once.
    model_counter state_counter;
    // Rows reach a file or a pipe while the run goes on.
    periodic_flush row_flush;
};

} // namespace sat
