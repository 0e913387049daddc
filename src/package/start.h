#pragma once
// Starting and ending the BDD package, sized from the command line's node
// number and cache size.

namespace korvel::package {

// The cache size to start the package with: a placeholder when the caches
// are to follow the node table (they are resized as soon as the package
// has started), otherwise the size asked for.
int starting_cache_size(int node_number, int cache_size);

// Starts the package with node_number nodes. When cache_size is less than
// one entry per tuning::nodes_per_cache_entry nodes, the caches follow the
// node table at that ratio (so they start at node_number /
// nodes_per_cache_entry) and grow in stages as a fixpoint takes time; a
// cache_size of that much or more stays as it was asked for. Sets the node
// table's growth step and the share of it that a collection must leave
// free. Returns the package's error code (negative) when it could not
// start; nothing else is set then, and its error handler is not yet
// installed, so the caller reports the error.
int start(int node_number, int cache_size);

// Ends the package and frees its tables; every bdd handle must be gone.
// It may be started again afterwards.
void shut_down();

} // namespace korvel::package
