#pragma once
// The variable tables of a problem and the BDDs of its atoms and connectives.

#include <string>

#include <bdd.h>

#include "formula/variable_map.h"

namespace sat {

// SAT problems number the k-th declared name k. REACH problems give it a
// current-state copy 2k (variables0) and a next-state copy 2k + 1
// (variables1); `variables` then holds the current-state numbers.
class bdd_builder {
public:
    variable_map variables;
    variable_map variables0;
    variable_map variables1;

    // "true" and "false" are the constants. Otherwise a declared name wins;
    // in a two-copy layout x0 and x1 name the copies of a declared x. A name
    // that resolves to nothing asks the package for variable -1, which ends
    // the run with the package's "Unknown variable" error.
    bdd atom(const std::string& name) const;

    static bdd make_true();
    static bdd make_false();
    static bdd make_not(bdd a);
    static bdd make_and(bdd a, bdd b);
    static bdd make_or(bdd a, bdd b);
    static bdd make_xor(bdd a, bdd b);
    static bdd make_implies(bdd a, bdd b);
    static bdd make_iff(bdd a, bdd b);
};

} // namespace sat
