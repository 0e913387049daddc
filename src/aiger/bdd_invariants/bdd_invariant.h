#pragma once
// Invariants of a circuit from korvel's BDD fixpoint over part of it.
//
// Keep some of the circuit's latches and make the others free inputs (a
// localization abstraction, abstraction.h): every run of the circuit is a
// run of that abstraction, so the abstraction's reachable states, computed
// to their fixpoint and read over the kept latches, contain the kept
// latches' values in every reachable state of the circuit. The states
// outside that set are covered by cubes (an irredundant cover, computed on
// the BDD): no reachable state meets a cube, so its negation is a clause
// that holds in every one, an invariant that an inductive engine (IC3) may
// start from instead of finding it clause by clause.
//
// The fixpoint is korvel's: the abstraction is written as korvel's REACH
// problem, read by korvel's reader and solved by its solver to the end,
// whatever the final states (there are none to meet), in a process of its
// own that the package's errors, its memory and the budget can end without
// harm here. The work is bounded in the package's own units (nodes made),
// never in seconds, so that a circuit always gives the same invariant.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "aiger/bdd_invariants/latch_diagram.h"
#include "aiger/model.h"

namespace korvel::aiger {

struct invariant_budget {
    // The package's work before the fixpoint is given up: nodes made, as
    // the order rehearsal counts them (ordering/rehearsal.h).
    long work = 20000000;
    int image_steps = 100000;
    // Clauses at most: a reached set whose cover needs more gives no
    // invariant.
    std::size_t max_clauses = 2000;
    // The reached set itself, as its BDD over the kept latches, instead of
    // clauses: a certificate's invariant.
    bool diagram = false;
};

struct bdd_invariant {
    enum class ending {
        finished,          // the fixpoint ended: `clauses` (or `reached`) hold in every reachable state
        budget_spent,      // no invariant
        too_many_clauses,  // the fixpoint ended, the cover of its complement is too large
        failed,            // the package's error, or the process died
    };
    ending ended = ending::failed;
    // Over the circuit's latch literals (2 * latch_variable(k), plus one
    // for the negated latch); empty where the kept latches reach every
    // combination of their values.
    std::vector<std::vector<literal>> clauses;
    // With budget.diagram: the reached set over the kept latches.
    latch_diagram reached;
    int image_steps = 0;
    // Nodes of the reached set over the kept latches.
    long reached_nodes = 0;
    // The process's CPU time, user and system.
    double cpu_seconds = 0;
};

// kept: per latch of the circuit; the properties play no part.
bdd_invariant invariant_over(const model& circuit, const std::vector<char>& kept, const invariant_budget& budget);

} // namespace korvel::aiger
