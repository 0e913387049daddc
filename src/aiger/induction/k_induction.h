#pragma once
// k-induction: the inductive step of depth k asks for k + 1 consecutive
// states from any state at all (the latches free in the first, not only
// their reset values), the invariant constraints holding in every one, no
// property failing in the first k and one failing in the last. When that
// is unsatisfiable and the bounded search has refuted every depth below k
// (the base), no reachable state is bad: a shortest counterexample's last
// k + 1 states would satisfy the step.
//
// A step that stays satisfiable may be so only through runs that visit a
// state twice, which no shortest counterexample does. Where the step's
// model repeats a state, the two states are required to differ (the
// simple-path constraint) and the step is asked again; constraints are
// added only where a model needs them.
//
// One incremental solver unrolls the circuit forward from the free first
// state: the step of depth k + 1 reuses the frames of depth k, with the
// properties of frame k asserted to hold from then on.
//
// Like the bounded search, it spends conflicts from a budget the caller
// keeps and stops when its unrolling outgrows fixed limits, so that the
// same circuit always gives the same answers. A proof is its depth k and
// the circuit: a certificate of it needs nothing else.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

class k_induction {
public:
    enum class result {
        inductive,         // the step of depth depth() is unsatisfiable
        not_inductive,     // every step up to the depth asked has a run of distinct states
        out_of_conflicts,  // the budget ran out first
        too_large,         // the unrolling outgrew its limits first
    };

    // properties: the circuit's literals whose disjunction is bad. Without
    // simple paths, a satisfiable step is never asked again: the steps of
    // plain k-induction, whose proofs a certificate can state.
    k_induction(const model& circuit, std::vector<literal> properties, bool simple_paths = true);
    ~k_induction();
    k_induction(const k_induction&) = delete;
    k_induction& operator=(const k_induction&) = delete;

    // Asks the steps of depths from checked() up to `depth` in turn, and
    // stops at the first that is unsatisfiable.
    result prove_up_to(std::uint32_t depth, std::uint64_t& budget);

    // A call in progress gives up, as if out of conflicts, once `stop`
    // says so: a backstop for circuits whose every call is long.
    void stop_when(std::function<bool()> stop);

    // After result::inductive: the depth of the unsatisfiable step.
    std::uint32_t depth() const;
    // Steps of depths 0 .. checked() - 1 are satisfiable by runs of
    // distinct states.
    std::uint32_t checked() const;
    // Simple-path constraints added so far.
    std::uint32_t distinct_pairs() const;
    // Conflicts of every call so far.
    std::uint64_t conflicts() const;

private:
    class steps;
    std::unique_ptr<steps> steps_;
};

} // namespace korvel::aiger
