#pragma once
// The state of one --check run and its engines, each a member function
// that answers (true) or hands on what it learned; run() names their
// order. The engines live in files by family: check.cpp (the schedule,
// the simplification, the answers), search_stages.cpp (bounded search,
// k-induction), ic3_stage.cpp, korvel_stages.cpp (korvel on abstractions
// and on the circuit, invariants from its fixpoint), certificates.cpp (a
// "0" with its proof, and the certificate made of it).

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "aiger/checking/bounded_search.h"
#include "aiger/checking/check.h"
#include "aiger/checking/cpu_budget.h"
#include "aiger/checking/proof_latches.h"
#include "aiger/ic3/ic3.h"

namespace korvel::aiger {

class checker {
public:
    checker(const model& file, const check_options& options, const korvel_program& korvel, std::ostream& log);

    check_result run();

private:
    // check.cpp
    bool simplify_circuit();
    bool answer_unreachable(const char* stage);
    bool answer_reached(aiger_witness witness, const char* stage);
    aiger_witness witness_of_trace(const circuit_trace& trace, const char* engine);
    // CPU seconds since the last lap, children's included.
    double lap();
    // Whether korvel's share left pays for a run.
    bool korvel_runs() const;

    // search_stages.cpp
    bool search(std::uint64_t conflicts);
    bool search_to(std::uint32_t depth, std::uint64_t conflicts, const char* refuted_means);
    bool induction();

    // ic3_stage.cpp
    bool run_ic3(double share, bool last);

    // certificates.cpp
    safety_proof proof(safety_proof::kind how) const;
    // A "0" that `proof` shows: with a certificate asked for, its
    // certificate is made here.
    bool answer_proved(const char* stage, safety_proof proof);
    // korvel's fixpoint over the kept latches again, for the certificate
    // of korvel's "0": nothing where it does not end in the time left.
    std::optional<latch_diagram> reached_for_certificate(const std::vector<char>& kept);
    // korvel's "0" about the circuit's kept latches (an abstraction's, or
    // every latch of the cone).
    bool answer_by_korvel(const char* stage, const std::vector<char>& kept);
    // Whether k-induction's step at `depth` holds without the simple-path
    // constraints, which a certificate cannot state.
    bool step_holds_on_every_path(std::uint32_t depth);

    // korvel_stages.cpp
    bool refine_abstraction();
    bool prove_latches(std::uint32_t depth);
    bool gather_invariants();
    bool solve_circuit();
    long rehearsal_work(long at_most, double share) const;
    std::optional<reach_report> solve(const std::string& problem, const std::optional<ordering::found_order>& order,
                                      double fraction, const char* what);

    const model& file_;
    const check_options& options_;
    const korvel_program& korvel_;
    std::ostream& log_;
    std::vector<std::uint32_t> chosen_;
    cpu_budget budget_;
    // The limit that the shares are taken from: the time limit, or a
    // nominal one where there is none.
    double shares_of_;
    double korvel_left_;
    std::uint64_t proof_conflicts_left_;
    double last_lap_;

    simplified_circuit written_;
    std::uint32_t cone_latches_ = 0;
    // Per latch of the simplified circuit: in the cone of its properties
    // and constraints.
    std::vector<char> latches_in_cone_;
    std::unique_ptr<bounded_search> search_;
    std::unique_ptr<ic3> ic3_;
    std::unique_ptr<proof_latches> proofs_;
    // The latches of the last abstraction korvel could not decide; none
    // where its fixpoint is known not to end.
    std::vector<char> abstraction_latches_;
    check_result result_;
};

// How the lines on standard error write figures.
std::string with_commas(std::uint64_t n);
std::string seconds_text(double seconds);
std::string count_of(std::uint64_t n, const std::string& what);

} // namespace korvel::aiger
