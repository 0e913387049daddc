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
// are conjoined and the variable quantified out of their conjunction, which
// joins the parts of later variables. The conjunctions kept on the way,
// conjoined back in reverse order, give the whole: each is the formula's
// projection onto the variables not yet taken. When one of them turns out
// false, the formula is false, and nothing more is built. Intermediate
// results stay near the size of the projections, where conjoining the parts
// directly can pass through far larger ones.
//
// Dense parts, and conjunctions that grow past a limit on the way, are left
// to combine_operands.
bdd conjoin_parts(std::vector<bdd> parts);

} // namespace sat
