#pragma once
// Bounded model checking: is a bad state reachable in exactly d steps, for
// d = 0, 1, 2, ... in turn? Every depth is one call to one incremental
// SAT solver over the circuit unrolled from its initial states (an
// uninitialised latch free in the first frame, the invariant constraints
// holding in every frame up to d), under the assumption that a chosen
// property holds in frame d. The first satisfiable depth gives a shortest
// counterexample.
//
// The search spends conflicts from a budget that the caller keeps, and
// stops early when its work outgrows fixed limits, so that the same
// circuit always gives the same answers: each call decides and propagates
// through much of the unrolling however few conflicts it has, so the work
// is the unrolling's size (its signals, constants included) summed over
// the calls.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "aiger/answering/witness.h"
#include "aiger/checking/unrolling.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

// The unrolling's size past which a search goes no deeper: about 200 MB of
// clauses in the solver.
inline constexpr std::uint64_t max_unrolled_gates = 1000000;
// The unrolled signals summed over a search's calls, past which it goes no
// deeper: a circuit of 1,500 signals a frame reaches depth 200 or so, in
// one to two seconds, one of 1,000 (where bugs 127 steps deep are known)
// depth 245.
inline constexpr std::uint64_t max_search_work = 30000000;

class bounded_search {
public:
    enum class result {
        counterexample,  // a bad state at depth refuted_depths()
        refuted,         // no bad state at any depth up to the one asked
        out_of_conflicts,
        too_large,  // the work outgrew its limit before the depth asked
    };

    // properties: the circuit's literals whose disjunction is bad;
    // work_limit: the unrolled signals summed over the calls, past which
    // the search goes no deeper.
    bounded_search(const model& circuit, std::vector<literal> properties,
                   std::uint64_t work_limit = max_search_work);

    // Asks the depths from refuted_depths() up to `depth`.
    result search_to(std::uint32_t depth, std::uint64_t& budget);

    // Depths 0 .. refuted_depths() - 1 have no bad state.
    std::uint32_t refuted_depths() const { return refuted_; }

    // After result::counterexample: the circuit's run to the bad state.
    const circuit_trace& counterexample() const { return trace_; }

    std::uint64_t conflicts() const { return solver_.spent(); }

    // A call in progress gives up, as if out of conflicts, once `stop`
    // says so.
    void stop_when(std::function<bool()> stop) { solver_.stop_when(std::move(stop)); }

private:
    void record_trace(std::uint32_t depth);

    const model& m_;
    std::vector<literal> properties_;
    sat_solver solver_;
    unrolling frames_;
    std::uint32_t refuted_ = 0;
    std::uint64_t work_ = 0;
    std::uint64_t work_limit_;
    circuit_trace trace_;
};

// A solver literal true where one of the properties holds in frame `depth`
// (a fresh one with its clause when there are several); for both kinds of
// unrolling.
template <typename Unrolling>
int bad_at(Unrolling& frames, sat_solver& solver, const std::vector<literal>& properties, std::uint32_t depth) {
    if (properties.size() == 1) return frames.at(depth, properties[0]);
    const int any = frames.fresh();
    std::vector<int> clause = {-any};
    for (literal p : properties) clause.push_back(frames.at(depth, p));
    solver.clause(clause);
    return any;
}

// The constraints of frame `frame` as unit clauses.
template <typename Unrolling>
void constrain(Unrolling& frames, sat_solver& solver, const model& circuit, std::uint32_t frame) {
    for (literal c : circuit.constraints) solver.clause({frames.at(frame, c)});
}


} // namespace korvel::aiger
