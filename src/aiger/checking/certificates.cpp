// A "0" with the proof it rests on, and the certificate made of it where
// one is asked for.

#include <algorithm>
#include <climits>
#include <sstream>

#include "aiger/bdd_invariants/bdd_invariant.h"
#include "aiger/certificate/witness_circuit.h"
#include "aiger/checking/checker.h"
#include "aiger/checking/schedule.h"
#include "aiger/induction/k_induction.h"

namespace korvel::aiger {
namespace {

// Words for the log of what was proved: the outputs serve as properties when the file lists no
// bad-state ones.
std::string property_words(const model& file, const conversion_options& options) {
    const char* what = file.bad.empty() ? "output" : "bad-state property";
    if (options.any_property) return std::string("every ") + what;
    return std::string(what) + " " + std::to_string(options.property);
}

} // namespace

// Starts a proof from the simplified circuit. The caller still fills the field that `how` calls
// for, as answer_by_korvel does with `reached`.
safety_proof checker::proof(safety_proof::kind how) const {
    safety_proof p;
    p.simplified = written_;
    p.how = how;
    return p;
}

// Records a "0" together with its proof. The certificate is built before the answer is recorded,
// so an exception on the way leaves result_.answered unset.
bool checker::answer_proved(const char* stage, safety_proof proof) {
    if (options_.certificate) {
        const witness_circuit w = witness_of_proof(file_, chosen_literals(file_, options_.conversion), proof);
        const std::string& name = options_.conversion.source_name;
        const std::vector<std::string> comments = {
            "certificate of korvel-aig --check for " + (name.empty() ? std::string("<stdin>") : name) + ", " +
                property_words(file_, options_.conversion) + ": no reachable state is bad",
            std::string("proved by ") + stage};
        std::ostringstream bytes;
        write_aiger(w.circuit, *options_.certificate, comments, bytes);
        result_.certificate = bytes.str();
        log_ << "korvel-aig: certificate: " << count_of(w.circuit.and_count(), "AND gate") << ", "
             << count_of(w.circuit.latch_count(), "latch");
        if (w.own_latches > 0) log_ << " (" << with_commas(w.own_latches) << " of its own)";
        log_ << " (" << seconds_text(lap()) << ")\n";
    }
    // Moved only here, because witness_of_proof above still has to read the proof.
    result_.proof = std::move(proof);
    return answer_unreachable(stage);
}

// Computes the reached states over the kept latches as a diagram, which a certificate needs beyond
// korvel's bare answer. The result is empty when the budget runs out or the run fails.
std::optional<latch_diagram> checker::reached_for_certificate(const std::vector<char>& kept) {
    invariant_budget budget;
    budget.diagram = true;
    // Both limits are lifted first, so that without a time limit neither steps nor work cut the
    // run short.
    budget.image_steps = INT_MAX;
    budget.work = LONG_MAX;
    // The seconds left become a work allowance at a fixed rate: 3 seconds give three times the
    // per-second figure, and overdrawn time gives zero.
    if (budget_.limited())
        budget.work = static_cast<long>(std::min(std::max(0.0, budget_.left()) * schedule::rehearsal_work_per_second,
                                                 static_cast<double>(LONG_MAX)));
    const bdd_invariant found = invariant_over(written_.circuit, kept, budget);
    log_ << "korvel-aig: certificate: korvel's fixpoint over "
         << count_of(static_cast<std::uint32_t>(std::count(kept.begin(), kept.end(), 1)), "latch") << " again: ";
    std::optional<latch_diagram> reached;
    switch (found.ended) {
    case bdd_invariant::ending::finished:
        log_ << "its reached states in " << count_of(found.reached.nodes.size(), "BDD node") << " after "
             << count_of(found.image_steps, "image");
        reached = found.reached;
        break;
    case bdd_invariant::ending::budget_spent:
        log_ << "it did not end in the time left, so korvel's answer has no certificate";
        break;
    case bdd_invariant::ending::too_many_clauses:
    case bdd_invariant::ending::failed:
        log_ << "it failed, so korvel's answer has no certificate";
        break;
    }
    log_ << " (" << seconds_text(lap()) << ")\n";
    return reached;
}

// With a certificate asked for, korvel's verdict alone does not answer. If the reached states
// cannot be had, this returns false with no answer recorded, and the check can go on to later
// engines. Without a certificate the answer is immediate and no proof is stored.
bool checker::answer_by_korvel(const char* stage, const std::vector<char>& kept) {
    if (!options_.certificate) return answer_unreachable(stage);
    std::optional<latch_diagram> reached = reached_for_certificate(kept);
    if (!reached) return false;
    safety_proof p = proof(safety_proof::kind::reached_states);
    p.reached = std::move(*reached);
    return answer_proved(stage, std::move(p));
}

// Repeats k-induction without simple-path constraints, because the certificate's invariant does
// not state that the states along a path differ.
bool checker::step_holds_on_every_path(std::uint32_t depth) {
    k_induction plain(written_.circuit, written_.properties, /*simple_paths=*/false);
    // The smaller of the time left and this engine's share applies: with 4 seconds left and a
    // share of 10, the run stops after 4.
    const cpu_deadline share(std::min(budget_.left(), schedule::induction_share * shares_of_));
    plain.stop_when(share.stop());
    std::uint64_t budget = static_cast<std::uint64_t>(schedule::induction_conflicts_per_second * shares_of_);
    // An inductive result counts only at exactly the depth asked. Ending at another depth, or
    // running out of conflicts or time, gives false.
    const bool holds =
        plain.prove_up_to(depth, budget) == k_induction::result::inductive && plain.depth() == depth;
    log_ << "korvel-aig: certificate: the step of depth " << depth
         << (holds ? " holds without simple-path constraints"
                   : " needs its simple-path constraints, which no certificate states, so k-induction's answer has "
                     "none")
         << " (" << count_of(plain.conflicts(), "conflict") << ", " << seconds_text(lap()) << ")\n";
    return holds;
}

} // namespace korvel::aiger
