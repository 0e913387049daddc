#pragma once
// The variables a BDD depends on.

#include <vector>

#include <bdd.h>

namespace sat {

// Indexed by variable number: whether f depends on the variable. In a
// reduced diagram those are exactly the variables its nodes test, which the
// package's node profile counts in one walk. (Not the package's support:
// that keeps a table of its own that a restarted package leaves dangling.)
// Throws std::bad_alloc when the package has no memory for the profile.
std::vector<bool> variables_tested(const bdd& f);

// The same variables as a list, ascending, found in time proportional to
// the size of f rather than to the number of variables: for the many
// small parts of a transition relation.
std::vector<int> variables_tested_list(const bdd& f);

} // namespace sat
