/*
 * Drives a check from the simplified circuit to a recorded answer, and holds the number and time
 * formatting that the log lines use. The checker carries the state that the engines share: the
 * simplified circuit, the CPU budget, korvel's remaining share and the result. simplify_circuit
 * must come first, since it fills the circuit, its cone counts and the bounded search that later
 * stages use. An engine returns true once it has recorded an answer, which ends the run, and false
 * to pass control on.
 */
#include "aiger/checking/check.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "aiger/checking/checker.h"
#include "aiger/checking/schedule.h"
#include "aiger/simplifying/cone.h"

namespace korvel::aiger {

std::string with_commas(std::uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so the positions still to come stay valid: 1234567 becomes 1234,567
    // and then 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string count_of(std::uint64_t n, const std::string& what) {
    // Words ending in h take "es", so 2 gives "2 latches"; zero is plural too. `what` must not be
    // empty unless n is 1.
    return with_commas(n) + " " + what + (n == 1 ? "" : what.back() == 'h' ? "es" : "s");
}

// Time spent before the call shrinks the budget but not the shares: with a limit of 60 and 5
// seconds spent, 55 remain while shares are still taken of 60. Without a limit the budget is
// unlimited and the shares come from a nominal figure.
checker::checker(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log)
    : file_(file), options_(options), korvel_(korvel), log_(log),
      chosen_(chosen_properties(file, options.conversion)),
      budget_(options.time_limit ? *options.time_limit - options.spent_before : cpu_budget::unlimited),
      shares_of_(options.time_limit ? *options.time_limit : schedule::nominal_limit),
      korvel_left_(0),
      proof_conflicts_left_(static_cast<std::uint64_t>(schedule::proof_conflicts_per_second * shares_of_)),
      last_lap_(cpu_budget::used()) {}

// The engines in their order; the first that answers ends the check.
// IC3 takes a first share before korvel's engines only where korvel runs
// at all: a run stopped and resumed costs it time.
check_result checker::run() {
    const check_engines& use = options_.engines;
    // The order lives in this short-circuit chain: an engine runs only if it is enabled and all
    // before it returned false. Moving a term changes which engine answers and what the later ones
    // can build on.
    const bool answered =
        simplify_circuit() ||
        (use.search && search(options_.search_conflicts
                                  ? *options_.search_conflicts
                                  : static_cast<std::uint64_t>(schedule::search_conflicts_per_second * shares_of_))) ||
        (use.induction && induction()) ||
        (use.ic3 && use.korvel && korvel_runs() && run_ic3(schedule::first_ic3_share, /*last=*/false)) ||
        (use.abstraction && use.korvel && refine_abstraction()) || (use.invariants && use.ic3 && gather_invariants()) ||
        (use.korvel && solve_circuit()) || (use.ic3 && run_ic3(1.0, /*last=*/true));
    if (answered) {
        log_ << "korvel-aig: answer: " << (result_.witness.reached ? "1" : "0") << ", from " << result_.stage << '\n';
    } else {
        log_ << "korvel-aig: no answer within the limits\n";
    }
    return result_;
}

// A share that an expert gave is korvel's, however small.
bool checker::korvel_runs() const {
    if (options_.korvel_seconds) return korvel_left_ > 0 && budget_.left() > 0;
    // Without an expert's share, a run must have at least the least useful time left in both
    // korvel's share and the whole budget.
    return std::min(korvel_left_, budget_.left()) >= schedule::least_korvel_run;
}

double checker::lap() {
    const double now = cpu_budget::used();
    const double seconds = now - last_lap_;
    last_lap_ = now;
    return seconds;
}

// The circuit as the conversion writes it.
bool checker::simplify_circuit() {
    written_ = circuit_to_write(file_, options_.conversion);
    const double seconds = lap();
    const model& c = written_.circuit;
    std::vector<literal> roots = written_.properties;
    // Constraints are roots as well, since they decide which runs count; without them their logic
    // would be missing from the cone's counts.
    roots.insert(roots.end(), c.constraints.begin(), c.constraints.end());
    const cone kept = cone_of(c, roots);
    cone_latches_ = c.latch_count() - kept.dropped_latches;
    latches_in_cone_.assign(c.latch_count(), 0);
    for (std::uint32_t k = 0; k < c.latch_count(); ++k) latches_in_cone_[k] = kept.kept[c.latch_variable(k)];
    // Literal 0 is constant false. This return comes before korvel's share and the search are set
    // up, which is fine only because it ends the check.
    if (std::all_of(written_.properties.begin(), written_.properties.end(), [](literal p) { return p == 0; })) {
        log_ << "korvel-aig: simplification: no reachable state is bad (" << seconds_text(seconds) << ")\n";
        return answer_proved("the simplification", proof(safety_proof::kind::simplification));
    }
    const char* how = options_.conversion.whole_model ? "whole circuit"
                      : written_.simplified         ? "simplified circuit"
                                                    : "cone of influence";
    log_ << "korvel-aig: " << how << ": " << with_commas(cone_latches_) << " of "
         << count_of(file_.latch_count(), "latch") << ", " << with_commas(c.and_count() - kept.dropped_gates)
         << " of " << count_of(file_.and_count(), "AND gate") << " (" << seconds_text(seconds) << ")\n";
    if (options_.korvel_seconds) {
        korvel_left_ = *options_.korvel_seconds;
    } else {
        korvel_left_ = (cone_latches_ <= schedule::korvel_latches ? schedule::korvel_share
                                                                   : schedule::korvel_share_of_large) *
                       shares_of_;
    }
    // The search keeps a reference to written_.circuit, so it is created once written_ has its
    // final value; written_ must not be replaced while the search is in use.
    search_ = std::make_unique<bounded_search>(
        c, written_.properties, static_cast<std::uint64_t>(schedule::search_work_per_second * shares_of_));
    return false;
}

// Translates an engine's run into the file's terms. A run that does not replay is raised as an
// internal error, never reported as a "1".
aiger_witness checker::witness_of_trace(const circuit_trace& trace, const char* engine) {
    try {
        return witness_of(file_, written_, chosen_, trace);
    } catch (const witness_error& e) {
        throw std::runtime_error(std::string("internal error: ") + engine +
                                 "'s counterexample does not replay on the file: " + e.what());
    }
}

// Returns true so that an engine can end with this call and stop the chain in run(). It stores no
// proof; answer_proved does that beforehand.
bool checker::answer_unreachable(const char* stage) {
    result_.answered = true;
    result_.witness.reached = false;
    result_.witness.properties = chosen_;
    result_.stage = stage;
    return true;
}

// The counterpart for a counterexample: the witness should come from witness_of_trace or an equal
// replay, as nothing is checked here.
bool checker::answer_reached(aiger_witness witness, const char* stage) {
    result_.answered = true;
    result_.witness = std::move(witness);
    result_.stage = stage;
    return true;
}

check_result check(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log) {
    checker c(file, options, korvel, log);
    return c.run();
}

} // namespace korvel::aiger
