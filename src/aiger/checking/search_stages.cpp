// The engines that unroll the circuit: the bounded search and k-induction.

#include <algorithm>

#include "aiger/checking/checker.h"
#include "aiger/checking/schedule.h"
#include "aiger/induction/k_induction.h"

namespace korvel::aiger {

// Deeper with up to `conflicts` more.
bool checker::search(std::uint64_t conflicts) { return search_to(UINT32_MAX - 1, conflicts, ""); }

bool checker::search_to(std::uint32_t depth, std::uint64_t conflicts, const char* refuted_means) {
    if (search_->refuted_depths() > depth) return false;
    // The conflicts bound the search; its share of the time only backs
    // them up.
    search_->stop_when(cpu_deadline(std::min(budget_.left(), schedule::search_share * shares_of_)).stop());
    std::uint64_t budget = conflicts;
    const std::uint64_t before = search_->conflicts();
    const bounded_search::result result = search_->search_to(depth, budget);
    const std::uint64_t spent = search_->conflicts() - before;
    const std::string figures = " (" + count_of(spent, "conflict") + ", " + seconds_text(lap()) + ")";
    const std::uint32_t refuted = search_->refuted_depths();
    log_ << "korvel-aig: bounded search: ";
    if (result == bounded_search::result::counterexample) {
        log_ << "a bad state at depth " << refuted << figures << '\n';
        return answer_reached(witness_of_trace(search_->counterexample(), "the bounded search"),
                              "the bounded search");
    }
    if (refuted == 0) {
        log_ << "depth 0 undecided";
    } else {
        log_ << "no bad state up to depth " << refuted - 1;
    }
    if (result == bounded_search::result::refuted) log_ << refuted_means;
    if (result == bounded_search::result::too_large) log_ << "; the search reached its work limit";
    log_ << figures << '\n';
    return false;
}

// The step from any state; its base is the bounded search's, taken
// deeper where the step needs it.
bool checker::induction() {
    k_induction induction(written_.circuit, written_.properties);
    // Conflicts bound it; its share of the time backs them up where every
    // call is long (a large circuit, deep steps).
    const cpu_deadline share(std::min(budget_.left(), schedule::induction_share * shares_of_));
    induction.stop_when(share.stop());
    std::uint64_t budget = static_cast<std::uint64_t>(schedule::induction_conflicts_per_second * shares_of_);
    const k_induction::result result = induction.prove_up_to(schedule::induction_depth, budget);
    log_ << "korvel-aig: k-induction: ";
    switch (result) {
    case k_induction::result::inductive:
        log_ << "the step of depth " << induction.depth() << " is inductive";
        break;
    case k_induction::result::not_inductive:
        log_ << "no step up to depth " << schedule::induction_depth << " is inductive";
        break;
    case k_induction::result::out_of_conflicts:
        log_ << (share.passed() ? "stopped at its share" : "out of conflicts") << " at the step of depth "
             << induction.checked();
        break;
    case k_induction::result::too_large:
        log_ << "the unrolling reached its work limit at the step of depth " << induction.checked();
        break;
    }
    log_ << " (" << count_of(induction.distinct_pairs(), "simple-path constraint") << ", "
         << count_of(induction.conflicts(), "conflict") << ", " << seconds_text(lap()) << ")\n";
    if (result != k_induction::result::inductive) return false;
    // The base: no bad state at any depth below the step's.
    const std::uint32_t k = induction.depth();
    if (k > 0 && search_to(k - 1, proof_conflicts_left_, "")) return true;
    if (search_->refuted_depths() < k) return false;
    if (options_.certificate && induction.distinct_pairs() > 0 && !step_holds_on_every_path(k)) return false;
    safety_proof p = proof(safety_proof::kind::induction);
    p.induction_depth = k;
    return answer_proved("k-induction", std::move(p));
}

} // namespace korvel::aiger
