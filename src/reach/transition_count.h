#pragma once
// The number of transitions of a relation given as a conjunction of parts,
// without building the conjunction where its structure allows.
//
// A variable that only one part mentions, and that the part determines
// (the part with the variable 0 and the part with it 1 have no common
// assignment), has exactly one value in every assignment of the others
// that satisfies the part: quantified out of that part, it leaves the
// count as it was. Next-state variables go first: the latch functions of a
// hardware model each define one. Then current-state variables that one
// remaining part defines, such as a converter's named gates once no other
// part reads them, each removal perhaps freeing the next. A variable that
// no part mentions doubles the count. What remains is conjoined and
// counted as a monolithic relation is.

#include <string>
#include <vector>

#include <bdd.h>

#include "formula/variable_map.h"

namespace sat {

// The model count of the conjunction of parts over both copies of the
// state variables, as count_to_text writes it.
std::string transition_count_text(std::vector<bdd> parts, const variable_map& variables0,
                                  const variable_map& variables1);

} // namespace sat
