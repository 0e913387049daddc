#pragma once
// korvel-aig --check: one command that answers a circuit with a witness.
//
// The stages, in the order check() runs them; each either answers or
// hands on what it learned:
// 1. simplification, as the conversion does it (simplify.h): a property
//    that becomes constant false is answered at once;
// 2. bounded search on the simplified circuit (bounded_search.h): a bad
//    state at the first satisfiable depth is a shortest counterexample;
// 3. localization abstraction: the latches that the search's refutations
//    needed are kept, the others become inputs, and korvel decides the
//    abstraction's REACH problem. REACH FAILED holds for the circuit; a
//    path longer than the depths refuted so far sends the search deeper,
//    and the latches its new refutations need join the abstraction;
// 4. korvel on the circuit itself, the problem that the conversion writes;
// 5. the bounded search again, with the conflicts still left.
// Every counterexample is told in the file's own latches and inputs and
// replayed on the file before it is given (witness.h).

#include <cstdint>
#include <ostream>
#include <string>

#include "aiger/answering/witness.h"
#include "aiger/checking/korvel_program.h"
#include "aiger/model.h"
#include "aiger/writing/write_reach.h"

namespace korvel::aiger {

struct check_options {
    // The conversion's: the property, the cone, the simplification.
    conversion_options conversion;
    // Conflicts that the bounded search and the proofs may spend in all;
    // the first search takes up to three fifths of them, a proof up to half
    // of what is left.
    std::uint64_t search_conflicts = 20000;
    // korvel runs on abstractions, each after a refinement.
    std::uint32_t abstraction_rounds = 8;
    // CPU seconds of all korvel's runs together, and of the rehearsals that
    // order their problems' variables (at most half of each run's part);
    // one run on an abstraction takes at most a third of what is left.
    double korvel_seconds = 4.5;
};

struct check_result {
    // The witness, when `answered`.
    bool answered = false;
    aiger_witness witness;
    // The stage that answered, in words.
    std::string stage;
};

// One line per stage goes to `log`. Throws conversion_error as the
// conversion does, and std::runtime_error when korvel fails.
check_result check(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log);

} // namespace korvel::aiger
