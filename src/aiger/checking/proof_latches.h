#pragma once
// The latches that a proof needs: which latches must keep their reset and
// their next-state function for the circuit to have no bad state at any
// depth up to k, found in the refutation of that question (McMillan and
// Amla's proof-based abstraction).
//
// The circuit is unrolled with an activation literal per latch
// (activated_unrolling.h) and the question asked as one query, "a bad state
// at depth 0, 1, ... or k", under every activation literal. The failed
// assumptions of its refutation are the latches the proof used; asked
// again under those alone, the refutation often needs fewer.

#include <cstdint>
#include <vector>

#include "aiger/checking/activated_unrolling.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class proof_latches {
public:
    enum class result {
        refuted,           // needed() holds the latches
        counterexample,    // a bad state at some depth up to k after all
        out_of_conflicts,
    };

    proof_latches(const model& circuit, std::vector<literal> properties);

    // Refutes every depth up to k at once, or up to proved_depth() < k
    // where the unrolling would outgrow its limits. needed() then holds the
    // latches of this proof joined with those of earlier ones: an
    // abstraction that keeps them has no counterexample of any depth up to
    // proved_depth().
    result refute_up_to(std::uint32_t k, std::uint64_t& budget);
    std::uint32_t proved_depth() const { return proved_; }

    // Per latch of the circuit.
    const std::vector<char>& needed() const { return needed_; }
    std::uint32_t needed_count() const;

    std::uint64_t conflicts() const { return solver_.spent(); }

private:
    const model& m_;
    std::vector<literal> properties_;
    sat_solver solver_;
    activated_unrolling frames_;
    std::uint32_t constrained_ = 0;  // frames whose constraints are in
    std::vector<int> bad_;           // per depth: its bad-state literal
    std::vector<char> needed_;
    std::uint32_t proved_ = 0;
};

// The unrolling's size and depth up to which the proofs go: one query over
// all of it, with all its activations, a few times. Deeper proofs cost
// more than the abstractions they refine gain.
inline constexpr std::uint64_t max_proof_gates = 60000;
inline constexpr std::uint32_t max_proof_depth = 256;

} // namespace korvel::aiger
