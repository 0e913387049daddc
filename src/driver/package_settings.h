#pragma once
// How the BDD package grows with the problem, set once right after it starts.

namespace korvel {

// Left to itself, the package keeps its operation caches at the size they
// started with and grows its node table by at most 50,000 nodes at a time:
// a run that grows to millions of nodes collects garbage hundreds of times,
// and every collection empties caches that are small for the table anyway.
// Measured on the benchmark families, one cache entry per 16 nodes made the
// default flags as fast as tuned ones (Milner's scheduler with 80 cyclers
// 20 times faster), and steps of up to 4,000,000 nodes cut the collections
// of 11 queens from 14 to 5.
constexpr int nodes_per_cache_entry = 16;
constexpr int max_node_table_increase = 4000000;

// The cache size to start the package with. Caches that are to follow the
// node table are resized as soon as the package has started, so they start
// with a few entries instead of faulting in tables thrown away at once.
int starting_cache_size(int node_number, int cache_size);

// When cache_size is less than one entry per nodes_per_cache_entry nodes,
// lets the caches grow with the node table at that ratio (so they start at
// node_number / nodes_per_cache_entry); a cache_size of that much or more
// stays as it was asked for. Sets the node table's growth step, and the
// share of it that a collection must leave free: the package's own; where
// the caches follow the table, a fixpoint that collects often raises it.
void set_package_growth(int node_number, int cache_size);

} // namespace korvel
