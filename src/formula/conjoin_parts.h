#pragma once
// The conjunction of many parts, such as the clauses of a formula in
// conjunctive normal form.

#include <vector>

#include <bdd.h>

namespace sat {

// The conjunction of parts (not empty); the same BDD however it is built.
//
// Where the parts are many and few of them share variables (a circuit, a
// formula of narrow width), it is built by quantification first: the
// variables are taken in elimination_order, the parts testing a variable
// are conjoined and the variable quantified out of their conjunction, and
// the result joins the parts of a later variable. Then parts and results
// are conjoined back, the last variable's first: on the way the conjunction
// is the formula's projection onto the variables taken so far from the end.
// When a result turns out false, the formula is false, and nothing more is
// built. Intermediate results stay near the size of the projections, where
// conjoining the parts directly can pass through far larger ones.
//
// Dense parts, and conjunctions that grow past a limit on the way, are left
// to combine_operands.
bdd conjoin_parts(std::vector<bdd> parts);

} // namespace sat
