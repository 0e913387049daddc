#include "aiger/checking/check.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "aiger/answering/read_report.h"
#include "aiger/checking/abstraction.h"
#include "aiger/checking/bounded_search.h"
#include "aiger/checking/proof_latches.h"
#include "aiger/simplifying/cone.h"

namespace korvel::aiger {
namespace {

std::string with_commas(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string count_of(std::uint64_t n, const std::string& what) {
    return with_commas(n) + " " + what + (n == 1 ? "" : what.back() == 'h' ? "es" : "s");
}

// The rehearsal that orders a problem's variables is korvel's work too,
// and takes its time from korvel's share: at most half of what the run it
// prepares may take, its work counted at the rate the rehearsals kept to
// on the largest real circuits (30 million units in 5 s), and for an
// abstraction at most a quarter of the conversion's budget, since
// abstractions come in rounds.
constexpr double rehearsal_work_per_second = 6000000;
constexpr long rehearsal_share_of_an_abstraction = 4;

// This process's CPU time since the last call (korvel's runs are counted
// apart, from their own usage).
class stopwatch {
public:
    double lap() {
        const std::clock_t now = std::clock();
        const double seconds = static_cast<double>(now - last_) / CLOCKS_PER_SEC;
        last_ = now;
        return seconds;
    }

private:
    std::clock_t last_ = std::clock();
};

class checker {
public:
    checker(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log)
        : file_(file), options_(options), korvel_(korvel), log_(log),
          chosen_(chosen_properties(file, options.conversion)), conflicts_left_(options.search_conflicts),
          korvel_left_(options.korvel_seconds) {}

    // The stages in their order; the first that answers ends the check.
    check_result run() {
        if (simplify_circuit() || search(options_.search_conflicts / 5 * 3) || refine_abstraction() || solve_circuit() ||
            search(conflicts_left_)) {
            log_ << "korvel-aig: answer: " << (result_.witness.reached ? "1" : "0") << ", from " << result_.stage
                 << '\n';
            return result_;
        }
        log_ << "korvel-aig: no answer within the limits\n";
        return result_;
    }

private:
    // Stage 1: the circuit as the conversion writes it.
    bool simplify_circuit() {
        written_ = circuit_to_write(file_, options_.conversion);
        const double seconds = clock_.lap();
        const model& c = written_.circuit;
        std::vector<literal> roots = written_.properties;
        roots.insert(roots.end(), c.constraints.begin(), c.constraints.end());
        const cone kept = cone_of(c, roots);
        cone_latches_ = c.latch_count() - kept.dropped_latches;
        if (std::all_of(written_.properties.begin(), written_.properties.end(), [](literal p) { return p == 0; })) {
            log_ << "korvel-aig: simplification: no reachable state is bad (" << seconds_text(seconds) << ")\n";
            return answer_unreachable("the simplification");
        }
        const char* how = options_.conversion.whole_model ? "whole circuit"
                          : written_.simplified         ? "simplified circuit"
                                                        : "cone of influence";
        log_ << "korvel-aig: " << how << ": " << with_commas(cone_latches_) << " of "
             << count_of(file_.latch_count(), "latch") << ", "
             << with_commas(c.and_count() - kept.dropped_gates) << " of " << count_of(file_.and_count(), "AND gate")
             << " (" << seconds_text(seconds) << ")\n";
        search_ = std::make_unique<bounded_search>(c, written_.properties);
        return false;
    }

    // Stages 2 and 5: deeper with up to `conflicts` more.
    bool search(std::uint64_t conflicts) {
        return search_to(UINT32_MAX - 1, std::min(conflicts, conflicts_left_), "");
    }

    bool search_to(std::uint32_t depth, std::uint64_t conflicts, const char* refuted_means) {
        if (search_->refuted_depths() > depth) return false;
        std::uint64_t budget = conflicts;
        const std::uint64_t before = search_->conflicts();
        const bounded_search::result result = search_->search_to(depth, budget);
        const std::uint64_t spent = search_->conflicts() - before;
        conflicts_left_ -= std::min(conflicts_left_, spent);
        const std::string figures = " (" + count_of(spent, "conflict") + ", " + seconds_text(clock_.lap()) + ")";
        const std::uint32_t refuted = search_->refuted_depths();
        log_ << "korvel-aig: bounded search: ";
        if (result == bounded_search::result::counterexample) {
            log_ << "a bad state at depth " << refuted << figures << '\n';
            return answer_reached(witness_of_search(), "the bounded search");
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

    aiger_witness witness_of_search() {
        try {
            return witness_of(file_, written_, chosen_, search_->counterexample());
        } catch (const witness_error& e) {
            throw std::runtime_error(std::string("internal error: the bounded search's counterexample does not replay on the file: ") + e.what());
        }
    }

    // Stage 3: korvel on abstractions, each with the latches that the
    // refutation of every depth searched so far needs, refined while their
    // paths are spurious.
    bool refine_abstraction() {
        if (search_->refuted_depths() == 0 || options_.abstraction_rounds == 0) return false;
        proofs_ = std::make_unique<proof_latches>(written_.circuit, written_.properties);
        std::uint32_t depth = search_->refuted_depths() - 1;
        for (std::uint32_t round = 0; round < options_.abstraction_rounds; ++round) {
            const std::uint32_t proved_before = proofs_->proved_depth();
            if (!prove_latches(depth)) return false;
            // A proof that could not go deeper gives the same abstraction.
            if (round > 0 && proofs_->proved_depth() <= proved_before) return false;
            const std::uint32_t kept = proofs_->needed_count();
            if (kept >= cone_latches_) {
                log_ << "korvel-aig: abstraction keeps every latch: the circuit itself is next\n";
                return false;
            }
            conversion_options abstraction_options = options_.conversion;
            abstraction_options.rehearsal.work =
                rehearsal_work(options_.conversion.rehearsal.work / rehearsal_share_of_an_abstraction, korvel_left_ / 3);
            log_ << "korvel-aig: abstraction keeps " << with_commas(kept) << " of "
                 << count_of(cone_latches_, "latch") << "; ";
            const abstract_problem_text problem =
                abstract_problem(written_.circuit, written_.properties, proofs_->needed(), abstraction_options);
            const std::optional<reach_report> report = solve(problem.text, problem.order, 1.0 / 3, "an abstraction");
            if (!report) return false;
            if (!report->reached) return answer_unreachable("korvel on an abstraction");
            // The abstraction has no counterexample as short as the depths
            // its proof refuted: its path is longer, and the search goes on
            // to its length.
            depth = static_cast<std::uint32_t>(report->path.size() - 1);
            if (search_to(depth, conflicts_left_, ": the path is spurious")) return true;
            if (search_->refuted_depths() <= depth) return false;
        }
        return false;
    }

    // The latches that refuting every depth up to `depth` needs; false when
    // the conflicts ran out first.
    bool prove_latches(std::uint32_t depth) {
        std::uint64_t budget = conflicts_left_ / 2;
        const std::uint64_t before = proofs_->conflicts();
        const proof_latches::result result = proofs_->refute_up_to(depth, budget);
        const std::uint64_t spent = proofs_->conflicts() - before;
        conflicts_left_ -= std::min(conflicts_left_, spent);
        log_ << "korvel-aig: proof up to depth ";
        if (result == proof_latches::result::refuted) {
            log_ << proofs_->proved_depth() << ": needs " << with_commas(proofs_->needed_count()) << " of "
                 << count_of(cone_latches_, "latch");
        } else {
            log_ << depth << ": out of conflicts";
        }
        log_ << " (" << count_of(spent, "conflict") << ", " << seconds_text(clock_.lap()) << ")\n";
        return result == proof_latches::result::refuted;
    }

    // Stage 4: korvel on the problem that the conversion writes.
    bool solve_circuit() {
        log_ << "korvel-aig: the circuit itself, " << count_of(cone_latches_, "latch") << "; ";
        conversion_options circuit_options = options_.conversion;
        circuit_options.rehearsal.work = rehearsal_work(options_.conversion.rehearsal.work, korvel_left_);
        std::ostringstream problem;
        const std::optional<ordering::found_order> order = write_reach(file_, circuit_options, written_, problem);
        const std::optional<reach_report> report = solve(problem.str(), order, 1.0, "the circuit");
        if (!report) return false;
        if (!report->reached) return answer_unreachable("korvel on the circuit");
        try {
            return answer_reached(witness_of(file_, layout_of(file_, options_.conversion, written_), chosen_, *report),
                                  "korvel on the circuit");
        } catch (const witness_error& e) {
            throw std::runtime_error(std::string("korvel's report on the circuit: ") + e.what());
        }
    }

    // The work a rehearsal may do before a korvel run of at most `share`
    // seconds.
    static long rehearsal_work(long at_most, double share) {
        return std::min(at_most, static_cast<long>(share / 2 * rehearsal_work_per_second));
    }

    // korvel -s 1 on a problem, within `fraction` of korvel's share that is
    // left once the rehearsal that ordered the problem's variables has
    // taken its time: its report, or nothing when the share ran out. The
    // line begun by the caller ends here.
    std::optional<reach_report> solve(const std::string& problem, const std::optional<ordering::found_order>& order,
                                      double fraction, const char* what) {
        if (order) {
            korvel_left_ = std::max(0.0, korvel_left_ - order->cpu_seconds);
            log_ << "order rehearsed (" << seconds_text(order->cpu_seconds) << "); ";
        }
        const double share = korvel_left_ * fraction;
        const korvel_program::run run = korvel_.solve(problem, share);
        korvel_left_ = std::max(0.0, korvel_left_ - run.cpu_seconds);
        const std::uint32_t iterations = iterations_printed(run.report);
        const std::string figures = " (" + seconds_text(run.cpu_seconds + clock_.lap()) + ")";
        if (!run.finished && run.signal == 0) {
            log_ << "korvel: stopped at its share of " << seconds_text(share) << " after "
                 << count_of(iterations, "iteration") << figures << '\n';
            return std::nullopt;
        }
        log_ << "korvel: ";
        reach_report report;
        try {
            if (run.signal != 0)
                throw report_error("korvel was killed by signal " + std::to_string(run.signal));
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
        log_ << (report.reached ? "REACH SUCCEEDED" : "REACH FAILED") << " after "
             << count_of(iterations, "iteration");
        if (report.reached) log_ << ", a path of " << count_of(report.path.size() - 1, "step");
        log_ << figures << '\n';
        return report;
    }

    bool answer_unreachable(const char* stage) {
        result_.answered = true;
        result_.witness.reached = false;
        result_.witness.properties = chosen_;
        result_.stage = stage;
        return true;
    }

    bool answer_reached(aiger_witness witness, const char* stage) {
        result_.answered = true;
        result_.witness = std::move(witness);
        result_.stage = stage;
        return true;
    }

    const model& file_;
    const check_options& options_;
    const korvel_program& korvel_;
    std::ostream& log_;
    std::vector<std::uint32_t> chosen_;
    std::uint64_t conflicts_left_;
    double korvel_left_;
    simplified_circuit written_;
    std::uint32_t cone_latches_ = 0;
    std::unique_ptr<bounded_search> search_;
    std::unique_ptr<proof_latches> proofs_;
    stopwatch clock_;
    check_result result_;
};

} // namespace

check_result check(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log) {
    checker c(file, options, korvel, log);
    return c.run();
}

} // namespace korvel::aiger
