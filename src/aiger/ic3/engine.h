#pragma once
// IC3's engine (ic3.h): the frames, the proof obligations and the
// operations over them. The loop, blocking and propagation are in
// engine.cpp, generalization in generalize.cpp.

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "aiger/ic3/frames.h"
#include "aiger/ic3/ic3.h"
#include "aiger/ic3/queries.h"

namespace korvel::aiger {

class ic3::engine {
public:
    engine(const model& circuit, std::vector<literal> properties, ic3_options options);

    void assume_invariant(const std::vector<std::vector<literal>>& clauses);
    result run(const std::function<bool()>& stop);

    std::vector<cube> invariant;
    circuit_trace trace;
    ic3_figures figures() const;

private:
    // A cube at a level that must be blocked there, since its states lead
    // to a bad state: with `inputs` into the cube of `successor` (an index
    // into obligations_), or into a bad state where that is none.
    struct obligation {
        cube states;
        std::uint32_t level;
        std::vector<bool> inputs;
        std::int64_t successor;
    };
    static constexpr std::int64_t none = -1;

    // Lowest level first; among equals the newest, so a chain of
    // predecessors is followed down before its siblings.
    struct later {
        const std::vector<obligation>* all;
        bool operator()(std::int64_t a, std::int64_t b) const {
            const obligation &x = (*all)[static_cast<std::size_t>(a)], &y = (*all)[static_cast<std::size_t>(b)];
            return x.level != y.level ? x.level > y.level : a < b;
        }
    };

    std::uint32_t top() const { return frames_.top(); }
    void add_level();
    // false: a counterexample, in `trace`.
    bool block(std::int64_t bad);
    std::int64_t make_obligation(cube states, std::uint32_t level, std::vector<bool> inputs, std::int64_t successor);
    void record_counterexample(std::int64_t first);
    // true: two frames are equal, and `invariant` holds their clauses.
    bool propagate();

    // The clause of `c` at `level` and every level below.
    void learn(const cube& c, std::uint32_t level);
    // New solvers for the frames whose solvers hold mostly clauses that
    // stronger ones replaced.
    void renew_solvers();
    // The highest level up to top() at which `c`, blocked at `level`, is
    // still relatively inductive.
    std::uint32_t push_forward(const cube& c, std::uint32_t level);
    // `core` with a literal of `whole` that excludes the initial states
    // put back, where it lost them all.
    cube out_of_initial(cube core, const cube& whole) const;

    // generalize.cpp: `c` is blocked at `level`; fewer literals while it
    // stays so.
    cube generalize(cube c, std::uint32_t level, std::uint32_t depth);
    bool down(cube& c, std::uint32_t level, std::uint32_t depth);
    void order_by_activity(cube& c) const;
    void bump_activity(const cube& c);

    const model& m_;
    ic3_options options_;
    frames frames_;
    ic3_queries queries_;
    const std::function<bool()>* stop_ = nullptr;
    bool started_ = false;
    std::vector<obligation> obligations_;
    std::uint64_t obligations_made_ = 0;
    std::uint64_t ctgs_ = 0;
    // Per latch: how often its literals were in learned clauses.
    std::vector<double> activity_;
};

} // namespace korvel::aiger
