#pragma once
// The differential fuzz target's judgement of korvel's printed reports,
// from the brute-force evaluation of the problem's formulas. Test code
// only: it uses neither the reader nor the BDD package, and the fuzz build
// leaves it out of the coverage that guides the fuzzer.

#include <string>

#include "random_problem.h"

namespace differential {

// Prints the problem, the report and what is wrong, and traps.
[[noreturn]] void finding(const random_problem& problem, const std::string& report, const std::string& what);

// The node count, the number of models, the verdict, and that the printed
// model satisfies the formula.
void check_sat(const random_problem& problem, const std::string& report);

// Explicit breadth-first search over all states, with the relation
// evaluated per pair of states: the node and reachable counts of every
// table row, the transition count, the reachable final states, the verdict,
// and a path whose length is the distance to the nearest final state and
// whose every printed step is a transition.
void check_reach(const random_problem& problem, const std::string& report);

// The message validation must give, or "" when the problem is valid: an
// initial or final state may not depend on a next-state copy.
std::string expected_validation(const random_problem& problem);

// Whether two reports have the same lines once the figure in front of
// every " seconds" is left out.
bool same_but_seconds(const std::string& report, const std::string& other);

} // namespace differential
