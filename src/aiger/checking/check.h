#pragma once
// korvel-aig --check: one command that answers a circuit with a witness.
//
// The engines, in the order check() runs them (checker::run in check.cpp
// names them in one place); each either answers or hands on what it
// learned:
// 1. simplification, as the conversion does it (simplify.h): a property
//    that becomes constant false is answered at once;
// 2. bounded search on the simplified circuit (bounded_search.h): a bad
//    state at the first satisfiable depth is a shortest counterexample;
// 3. k-induction (induction/): an inductive step at a depth that the
//    search has refuted below proves the property;
// 4. IC3 (ic3/), a first share of the time, where korvel runs after it;
// 5. localization abstraction: the latches that the refutation of a
//    shallow depth needed are kept, the others become inputs, and korvel
//    decides the abstraction's REACH problem. REACH FAILED holds for the
//    circuit; a path longer than the depths refuted so far sends the
//    search deeper, and the latches its new refutations need join the
//    abstraction;
// 6. invariants from korvel's fixpoint over the abstraction's latches
//    (bdd_invariants/), handed to IC3;
// 7. korvel on the circuit itself, the problem that the conversion writes;
// 8. IC3 again, from the frames it has and the invariants, until the time
//    is spent.
// Every counterexample is told in the file's own latches and inputs and
// replayed on the file before it is given (witness.h).
//
// One limit bounds it all: the CPU time of korvel-aig and of every process
// it starts. Each engine takes its share of what is left when it starts,
// so an engine that ends early leaves its time to the next; the search and
// k-induction are bounded by conflicts derived from the limit, so that they
// give the same answers from run to run, and the time only as a backstop.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aiger/answering/witness.h"
#include "aiger/certificate/safety_proof.h"
#include "aiger/checking/korvel_program.h"
#include "aiger/model.h"
#include "aiger/writing/write_aiger.h"
#include "aiger/writing/write_reach.h"

namespace korvel::aiger {

// The engines a check may use; all by default. For experts and tests.
struct check_engines {
    bool search = true;
    bool induction = true;
    bool ic3 = true;
    bool abstraction = true;
    bool invariants = true;
    bool korvel = true;
};

struct check_options {
    // The conversion's: the property, the cone, the simplification.
    conversion_options conversion;
    // CPU seconds of this process and its children together, counted from
    // the call; none when not given: the last engine then runs until it
    // answers. The engines' shares are taken of it.
    std::optional<double> time_limit;
    // CPU seconds spent before the call that count against the limit too
    // (a program's reading of the file), the shares unchanged.
    double spent_before = 0;
    check_engines engines;
    // Expert settings, derived from the time limit when not given: the
    // bounded search's conflicts (its first run), korvel's runs on
    // abstractions, and korvel's share of the time (its rehearsals within).
    std::optional<std::uint64_t> search_conflicts;
    std::optional<std::uint32_t> abstraction_rounds;
    std::optional<double> korvel_seconds;
    // A certificate with every "0", in this form: a witness circuit
    // (certificate/witness_circuit.h). An engine whose proof gives none in
    // the time left does not answer, and the engines after it go on.
    std::optional<aiger_form> certificate;
};

struct check_result {
    // The witness, when `answered`.
    bool answered = false;
    aiger_witness witness;
    // The engine that answered, in words.
    std::string stage;
    // What a "0" rests on, where an engine's proof answered it (every
    // engine's with a certificate asked for; k-induction's and IC3's
    // always).
    std::optional<safety_proof> proof;
    // With options.certificate, after a "0": the certificate's bytes, to
    // be written where the caller keeps it.
    std::string certificate;
};

// One line per engine run goes to `log`. Throws conversion_error as the
// conversion does, and std::runtime_error when korvel fails.
check_result check(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log);

} // namespace korvel::aiger
