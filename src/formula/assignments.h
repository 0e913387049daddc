#pragma once
// Counting, picking and printing assignments relative to one variable map.
//
// A BDD may range over more package variables than a map names (next-state
// copies, the spare variable, numbers of duplicate names), so counts are
// scaled to the map (count_assignments, in exact_count.h) and assignments
// are printed for the map's variables only.

#include <iosfwd>
#include <string>

#include <bdd.h>

#include "formula/variable_map.h"

namespace sat {

// One satisfying assignment as a cube: the package's satone path, and when
// f has more than one assignment over vars, every variable the path leaves
// free set to 1, in name order.
bdd pick_assignment(const bdd& f, const variable_map& vars);

// The picked assignment as one 0/1 digit per variable of vars, in number
// order; empty when f is unsatisfiable.
std::string assignment_string(const bdd& f, const variable_map& vars);

// Writes assignment_string (no line end); nothing when f is unsatisfiable.
void print_assignment(const bdd& f, const variable_map& vars, std::ostream& out);
void print_assignment(const bdd& f, const variable_map& vars);

// The names in number order, blank-separated; a line is broken once it
// already holds more than 70 characters, after taking one more name.
void print_variable_names(const variable_map& vars, std::ostream& out);
void print_variable_names(const variable_map& vars);

} // namespace sat
