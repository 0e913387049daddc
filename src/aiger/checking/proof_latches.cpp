#include "aiger/checking/proof_latches.h"

#include <algorithm>
#include <utility>

#include "aiger/checking/bounded_search.h"

namespace korvel::aiger {
namespace {

// Refutations asked again under only the latches the last one used, while
// they shrink.
constexpr int shrink_rounds = 3;

} // namespace

proof_latches::proof_latches(const model& circuit, std::vector<literal> properties)
    : m_(circuit), properties_(std::move(properties)), frames_(circuit, solver_), needed_(circuit.latch_count(), 0) {}

std::uint32_t proof_latches::needed_count() const {
    std::uint32_t count = 0;
    for (char n : needed_) count += n != 0;
    return count;
}

proof_latches::result proof_latches::refute_up_to(std::uint32_t k, std::uint64_t& budget) {
    // Frame 0 always; more while the unrolling stays within its limit.
    for (; constrained_ <= k && constrained_ <= max_proof_depth &&
           (constrained_ == 0 || frames_.encoded_gates() <= max_proof_gates);
         ++constrained_) {
        constrain(frames_, solver_, m_, constrained_);
        bad_.push_back(bad_at(frames_, solver_, properties_, constrained_));
    }
    k = std::min<std::uint32_t>(k, constrained_ - 1);
    // "Some depth up to k is bad", under a literal of its own.
    const int any = frames_.fresh();
    std::vector<int> clause = {-any};
    clause.insert(clause.end(), bad_.begin(), bad_.begin() + k + 1);
    solver_.clause(clause);

    std::vector<std::uint32_t> used;
    for (std::uint32_t l = 0; l < m_.latch_count(); ++l) used.push_back(l);
    int answer = sat_solver::unknown;
    for (int round = 0; round <= shrink_rounds; ++round) {
        std::vector<int> assumptions = {any};
        for (std::uint32_t l : used) assumptions.push_back(frames_.activations()[l]);
        const int result = solver_.solve(assumptions, budget, budget);
        if (round == 0) answer = result;
        // A smaller set whose query is not refuted is no proof: keep the last.
        if (result != sat_solver::unsatisfiable) break;
        std::vector<std::uint32_t> failed;
        for (std::uint32_t l : used)
            if (solver_.failed(frames_.activations()[l])) failed.push_back(l);
        const bool shrunk = failed.size() < used.size();
        used = std::move(failed);
        if (!shrunk) break;
    }
    solver_.clause({-any});
    if (answer == sat_solver::satisfiable) return result::counterexample;
    if (answer != sat_solver::unsatisfiable) return result::out_of_conflicts;
    for (std::uint32_t l : used) needed_[l] = 1;
    proved_ = k;
    return result::refuted;
}

} // namespace korvel::aiger
