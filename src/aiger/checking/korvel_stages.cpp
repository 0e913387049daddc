// korvel's engines: its fixpoint on abstractions and on the circuit, run
// as a program of its own, and the invariants its fixpoint over the
// abstraction's latches gives IC3.

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "aiger/answering/read_report.h"
#include "aiger/bdd_invariants/bdd_invariant.h"
#include "aiger/checking/abstraction.h"
#include "aiger/checking/checker.h"
#include "aiger/checking/schedule.h"

namespace korvel::aiger {
namespace {

// A rehearsal for an abstraction takes at most a quarter of the
// conversion's rehearsal budget, since abstractions come in rounds.
constexpr long rehearsal_share_of_an_abstraction = 4;

std::uint32_t kept_count(const std::vector<char>& kept) {
    return static_cast<std::uint32_t>(std::count(kept.begin(), kept.end(), 1));
}

} // namespace

// korvel on abstractions, each with the latches that the refutation of
// every depth searched so far needs, refined while their paths are
// spurious. The first is taken from a shallow depth: its proof is cheap
// and keeps few latches, and each spurious path adds what its depth needs.
bool checker::refine_abstraction() {
    const std::uint32_t rounds = options_.abstraction_rounds ? *options_.abstraction_rounds : schedule::abstraction_rounds;
    if (search_->refuted_depths() == 0 || rounds == 0) return false;
    proofs_ = std::make_unique<proof_latches>(written_.circuit, written_.properties);
    std::uint32_t depth = std::min(search_->refuted_depths() - 1, schedule::first_abstraction_depth);
    for (std::uint32_t round = 0; round < rounds; ++round) {
        if (!korvel_runs()) return false;
        const std::uint32_t proved_before = proofs_->proved_depth();
        if (!prove_latches(depth)) return false;
        // A proof that could not go deeper gives the same abstraction.
        if (round > 0 && proofs_->proved_depth() <= proved_before) return false;
        const std::uint32_t kept = proofs_->needed_count();
        if (kept > schedule::korvel_latches || kept > schedule::abstraction_part * cone_latches_) {
            log_ << "korvel-aig: abstraction keeps " << with_commas(kept) << " of " << count_of(cone_latches_, "latch")
                 << ": too many for korvel\n";
            return false;
        }
        conversion_options abstraction_options = options_.conversion;
        abstraction_options.rehearsal.work = rehearsal_work(
            options_.conversion.rehearsal.work / rehearsal_share_of_an_abstraction, korvel_left_ * schedule::abstraction_run_share);
        log_ << "korvel-aig: abstraction keeps " << with_commas(kept) << " of " << count_of(cone_latches_, "latch")
             << "; ";
        const abstract_problem_text problem =
            abstract_problem(written_.circuit, written_.properties, proofs_->needed(), abstraction_options);
        abstraction_latches_ = proofs_->needed();
        const std::optional<reach_report> report =
            solve(problem.text, problem.order, schedule::abstraction_run_share, "an abstraction");
        if (!report) return false;
        if (!report->reached) {
            if (answer_by_korvel("korvel on an abstraction", abstraction_latches_)) return true;
            // Its fixpoint did not end for the certificate, with all the
            // time left: nor would it for IC3's invariants.
            abstraction_latches_.clear();
            return false;
        }
        // The abstraction has no counterexample as short as the depths
        // its proof refuted: its path is longer, and the search goes on
        // to its length.
        depth = static_cast<std::uint32_t>(report->path.size() - 1);
        if (search_to(depth, proof_conflicts_left_, ": the path is spurious")) return true;
        if (search_->refuted_depths() <= depth) return false;
    }
    return false;
}

// The latches that refuting every depth up to `depth` needs; false when
// the conflicts ran out first.
bool checker::prove_latches(std::uint32_t depth) {
    std::uint64_t budget = proof_conflicts_left_ / 2;
    const std::uint64_t before = proofs_->conflicts();
    const proof_latches::result result = proofs_->refute_up_to(depth, budget);
    const std::uint64_t spent = proofs_->conflicts() - before;
    proof_conflicts_left_ -= std::min(proof_conflicts_left_, spent);
    log_ << "korvel-aig: proof up to depth ";
    if (result == proof_latches::result::refuted) {
        log_ << proofs_->proved_depth() << ": needs " << with_commas(proofs_->needed_count()) << " of "
             << count_of(cone_latches_, "latch");
    } else {
        log_ << depth << ": out of conflicts";
    }
    log_ << " (" << count_of(spent, "conflict") << ", " << seconds_text(lap()) << ")\n";
    return result == proof_latches::result::refuted;
}

// korvel's fixpoint over the last abstraction's latches, to its end: its
// reached states hold in every reachable state of the circuit, and IC3
// starts from them.
bool checker::gather_invariants() {
    const std::uint32_t kept = kept_count(abstraction_latches_);
    if (kept == 0 || kept >= cone_latches_) return false;
    const double share = std::min(korvel_left_, budget_.left()) * schedule::abstraction_run_share;
    invariant_budget budget;
    budget.work = std::min(schedule::invariant_work, static_cast<long>(share * schedule::rehearsal_work_per_second));
    budget.max_clauses = schedule::invariant_clauses;
    const bdd_invariant found = invariant_over(written_.circuit, abstraction_latches_, budget);
    korvel_left_ = std::max(0.0, korvel_left_ - found.cpu_seconds);
    log_ << "korvel-aig: invariants from korvel's fixpoint over " << with_commas(kept) << " of "
         << count_of(cone_latches_, "latch") << ": ";
    switch (found.ended) {
    case bdd_invariant::ending::finished:
        log_ << count_of(found.clauses.size(), "clause") << " after " << count_of(found.image_steps, "image");
        break;
    case bdd_invariant::ending::too_many_clauses:
        log_ << "more than " << count_of(budget.max_clauses, "clause") << ", none taken";
        break;
    case bdd_invariant::ending::budget_spent:
        log_ << "the fixpoint did not end within its work";
        break;
    case bdd_invariant::ending::failed:
        log_ << "the fixpoint failed";
        break;
    }
    log_ << " (" << seconds_text(lap()) << ")\n";
    if (found.ended == bdd_invariant::ending::finished && !found.clauses.empty()) {
        if (!ic3_) ic3_ = std::make_unique<ic3>(written_.circuit, written_.properties);
        ic3_->assume_invariant(found.clauses);
    }
    return false;
}

// korvel on the problem that the conversion writes; not where its share
// would not even pay for writing and ordering it.
bool checker::solve_circuit() {
    if (!korvel_runs()) return false;
    log_ << "korvel-aig: the circuit itself, " << count_of(cone_latches_, "latch") << "; ";
    conversion_options circuit_options = options_.conversion;
    circuit_options.rehearsal.work =
        rehearsal_work(options_.conversion.rehearsal.work, std::min(korvel_left_, budget_.left()));
    std::ostringstream problem;
    const std::optional<ordering::found_order> order = write_reach(file_, circuit_options, written_, problem);
    const std::optional<reach_report> report = solve(problem.str(), order, 1.0, "the circuit");
    if (!report) return false;
    if (!report->reached) return answer_by_korvel("korvel on the circuit", latches_in_cone_);
    try {
        return answer_reached(witness_of(file_, layout_of(file_, options_.conversion, written_), chosen_, *report),
                              "korvel on the circuit");
    } catch (const witness_error& e) {
        throw std::runtime_error(std::string("korvel's report on the circuit: ") + e.what());
    }
}

// The work a rehearsal may do before a korvel run of at most `share`
// seconds: half of it.
long checker::rehearsal_work(long at_most, double share) const {
    return std::min(at_most, static_cast<long>(share / 2 * schedule::rehearsal_work_per_second));
}

// korvel -s 1 on a problem, within `fraction` of korvel's share that is
// left once the rehearsal that ordered the problem's variables has taken
// its time, and never past the time limit: its report, or nothing when
// the share ran out. The line begun by the caller ends here.
std::optional<reach_report> checker::solve(const std::string& problem, const std::optional<ordering::found_order>& order,
                                           double fraction, const char* what) {
    if (order) {
        korvel_left_ = std::max(0.0, korvel_left_ - order->cpu_seconds);
        log_ << "order rehearsed (" << seconds_text(order->cpu_seconds) << "); ";
    }
    const double share = std::max(0.0, std::min(korvel_left_ * fraction, budget_.left()));
    const korvel_program::run run = korvel_.solve(problem, share);
    korvel_left_ = std::max(0.0, korvel_left_ - run.cpu_seconds);
    const std::uint32_t iterations = iterations_printed(run.report);
    const std::string figures = " (" + seconds_text(lap()) + ")";
    if (!run.finished && run.signal == 0) {
        log_ << "korvel: stopped at its share of " << seconds_text(share) << " after "
             << count_of(iterations, "iteration") << figures << '\n';
        return std::nullopt;
    }
    log_ << "korvel: ";
    reach_report report;
    try {
        if (run.signal != 0) throw report_error("korvel was killed by signal " + std::to_string(run.signal));
        if (run.exit_status != 0) {
            const std::string& text = run.errors.empty() ? run.report : run.errors;
            throw report_error("korvel ended with exit status " + std::to_string(run.exit_status) + ": " +
                               text.substr(0, text.find('\n')));
        }
        std::istringstream in(run.report + run.errors);
        report = read_report(in);
    } catch (const report_error& e) {
        log_ << "failed" << figures << '\n';
        throw std::runtime_error(std::string("korvel on ") + what + ": " + e.what());
    }
    log_ << (report.reached ? "REACH SUCCEEDED" : "REACH FAILED") << " after " << count_of(iterations, "iteration");
    if (report.reached) log_ << ", a path of " << count_of(report.path.size() - 1, "step");
    log_ << figures << '\n';
    return report;
}

} // namespace korvel::aiger
