#pragma once
// Exact model counting on BDDs.
//
// The package's own satcount works in doubles: it rounds beyond 2^53 and
// overflows from 1024 variables on. These counts are whole numbers of any
// size instead. Boost's arbitrary-precision numbers are costly to compile,
// so only the files that do arithmetic on counts include this header.

// GCC 12 reports a false "may be used uninitialized" inside Boost's rational
// normalisation; the header is not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/multiprecision/cpp_int.hpp>
#pragma GCC diagnostic pop

#include <bdd.h>

namespace sat {

class variable_map;

using big_count = boost::multiprecision::cpp_int;
// A count over a subset of the package's variables: the count over all of
// them divided by 2 to the number of the others, which may leave a fraction
// when f depends on variables outside the subset.
using assignment_count = boost::multiprecision::cpp_rational;

// 2 to the power k, exactly; 1 for k <= 0.
big_count power_of_two(int k);

// Number of satisfying assignments of f over all bdd_varnum() variables of
// the package. Linear in the size of f (one visit per node).
big_count exact_satcount(const bdd& f);

// Satisfying assignments of f over the map's variables: the count over all
// package variables divided by 2^(bdd_varnum() - vars.size()), exactly.
assignment_count count_assignments(const bdd& f, const variable_map& vars);

} // namespace sat
