#pragma once
// The fixpoint behind an invariant (bdd_invariant.h), in the process forked
// for it. It reads the abstraction's REACH problem as korvel reads it,
// computes the reachable states to the end (never stopping at the final
// states), quantifies every variable but the kept latches out of them, and
// reports on report_fd one "clause" line per cube of a cover of that set's
// complement (the circuit's literals that make up the clause excluding the
// cube), then "steps N", "nodes N" and "ended finished", "ended
// budget" or "ended too_many_clauses"; then it exits. It exits with a
// nonzero status where the package failed.

#include <string>
#include <vector>

#include "aiger/bdd_invariants/bdd_invariant.h"
#include "aiger/model.h"

namespace korvel::aiger {

// A kept latch: the problem's name for it, and the circuit's literal of the
// latch (not negated).
struct named_latch {
    std::string name;
    literal latch = 0;
};

[[noreturn]] void run_invariant_fixpoint(const std::string& problem, const std::vector<named_latch>& latches,
                                         const invariant_budget& budget, int report_fd);

} // namespace korvel::aiger
