#pragma once
// A transition relation given as the conjunction of parts, grouped into
// clusters for images.
//
// Each image conjoins the clusters one at a time; fewer, larger clusters
// mean fewer passes, but a cluster much larger than its parts makes every
// pass slow, and one monolithic relation may not be buildable at all (a
// hardware model's latch functions and gates). Parts are grouped while the
// group stays within a node limit; a relation whose parts all fit in one
// cluster is the monolithic relation, which the solver then uses as before.

#include <vector>

#include <bdd.h>

namespace sat {

// Conjoins neighbouring parts, in the order the formula reader combines an
// and clause's operands (small parts bottom-up, then the large ones as
// given), as long as the conjunction keeps at most node_limit nodes. A
// cluster of more than one part never exceeds the limit. The conjunction of
// the clusters is that of the parts; never empty.
std::vector<bdd> cluster_parts(const std::vector<bdd>& parts, int node_limit);

// The node limit of a cluster unless set otherwise.
int default_cluster_limit();
// The same for every solver made after the call. 0 keeps every part apart,
// which tests and the differential fuzzer use to take the path through
// parts on small problems.
void set_default_cluster_limit(int node_limit);

} // namespace sat
