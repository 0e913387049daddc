#pragma once
// How large the package's operation caches are while a run goes on.
//
// Caches that follow the node table at one entry per 16 nodes cost little
// to set up and suit most problems, but a fixpoint whose every image
// repeats much of the last one (the dining philosophers) needs room for a
// whole image's results: with 200 philosophers such a cache made the run 12
// times slower than one entry per 4 nodes. Larger caches from the start
// double the time of small runs, so they grow once the work shows it is
// slow.

#include <chrono>

namespace sat {

// The caches follow the node table at one entry per nodes_per_entry nodes
// from now on (they are resized at once).
void caches_follow_node_table(int nodes_per_entry);

// Counts the time a long computation has spent in its steps: once that
// reaches a quarter of a second, caches that follow the node table grow to
// one entry per dense_nodes_per_entry nodes. Caches sized by the user are
// left as they are.
void step_took(std::chrono::steady_clock::duration time);

constexpr int dense_nodes_per_entry = 4;
constexpr std::chrono::milliseconds slow_work{250};

} // namespace sat
