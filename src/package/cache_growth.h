#pragma once
// How large the package's operation caches are while a run goes on.
//
// Caches that follow the node table at one entry per 16 nodes cost little
// to set up and suit most problems, but a fixpoint whose every image
// repeats much of the last one (the dining philosophers) needs room for a
// whole image's results: with 200 philosophers such a cache made the run 12
// times slower than one entry per 4 nodes, and with 300 philosophers one
// entry per 4 nodes was still 8 times slower than one per node or two.
// Larger caches from the start double the time of small runs, so they grow
// in stages once the work shows it is slow. The numbers are in tuning.h.

#include <chrono>

namespace korvel::package {

// The caches follow the node table at one entry per nodes_per_entry nodes
// from now on (they are resized at once).
void caches_follow_node_table(int nodes_per_entry);

// The caches follow the node table at one entry per nodes_per_entry nodes
// from now on, whatever the steps take: sizes that do not depend on time,
// for a rehearsal whose work must be the same on every machine.
void caches_keep_their_ratio(int nodes_per_entry);

// The caches keep the size they were given from now on, whatever the steps
// take.
void caches_keep_their_size();

// Counts the time a long computation has spent in its steps, and grows
// caches that follow the node table: to one entry per
// tuning::dense_nodes_per_entry nodes once that time reaches
// tuning::slow_work, to one per tuning::denser_nodes_per_entry once it
// reaches tuning::very_slow_work, as long as the table holds no more than
// tuning::denser_table_limit nodes. Caches sized by the user are left as
// they are. Call it between package operations, never from inside one:
// resizing frees cache entries that an operation under way still points to.
void step_took(std::chrono::steady_clock::duration time);

} // namespace korvel::package
