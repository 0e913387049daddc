#pragma once
// Every question IC3 asks a SAT solver, in one place. One solver per
// frame holds one step of the circuit (step_cnf.h) with the invariant
// constraints on its current state, and the clauses of its frame: solver
// 0 the initial states, solver k >= 1 the clauses of level k and above.
// A clause of level j is added to solvers 1 .. j once, and again to solver
// j + 1 when it moves up, so every question is one call under assumptions
// on the next state and at most one clause that holds for that call only.
//
// A further solver, with the step alone, lifts a state to a cube: the
// latches whose values the step needs for its inputs to lead into a given
// cube (or to a bad state) with the constraints holding. Every state of
// the lifted cube does the same under the same inputs, so a chain of
// lifted cubes from an initial state to a bad one replays as a run.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "aiger/ic3/cube.h"
#include "aiger/ic3/step_cnf.h"
#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

// A state and the inputs it is stepped with.
struct step_state {
    std::vector<bool> latches;
    std::vector<bool> inputs;
};

// Thrown out of a question when the caller's stop condition holds.
struct ic3_stopped {};

class ic3_queries {
public:
    ic3_queries(const model& circuit, std::vector<literal> properties, std::function<bool()> stop);
    ~ic3_queries();
    ic3_queries(const ic3_queries&) = delete;
    ic3_queries& operator=(const ic3_queries&) = delete;

    // A solver for the next level.
    void add_level();
    // The clause of `c` in the frames 1 .. level.
    void add_clause(const cube& c, std::uint32_t level);
    // The clause of `c` in every frame, also those still to come.
    void add_everywhere(const cube& c);

    // Clauses given to the solver of frame `level` since it was made.
    std::uint64_t clauses_given(std::uint32_t level) const { return frames_[level].given; }
    // A new solver for frame `level` with these clauses: the old one keeps
    // every clause it was ever given, also those a stronger one replaced,
    // and each of its calls propagates through them all.
    void renew(std::uint32_t level, const std::vector<const cube*>& clauses);

    // A state of F_level in which the constraints hold and some property
    // fails, with its inputs.
    bool bad_state(std::uint32_t level, step_state& found);

    // Relative induction: does no state of F_(level-1) outside `c` step
    // into `c`? Where none does, `core` (when given) is the part of `c`
    // that the proof needed: no state of F_(level-1) outside `c` steps into
    // it. Where one does, `predecessor` (when given) is that state.
    bool inductive(const cube& c, std::uint32_t level, cube* core, step_state* predecessor);

    // Does no state of F_level step into `c`? `core` as above.
    bool unreachable_after(std::uint32_t level, const cube& c, cube* core);

    // The part of `s` that leads into `successor` under s's inputs with
    // the constraints holding; into a bad state where `successor` is null.
    cube lift(const step_state& s, const cube* successor);

    std::uint64_t calls() const { return calls_; }
    std::uint64_t conflicts() const;

private:
    int solve(sat_solver& solver, const std::vector<int>& assumptions);
    step_state state_of(sat_solver& solver) const;

    struct frame_solver {
        std::unique_ptr<sat_solver> solver;
        step_cnf::loaded loaded;
        std::uint64_t given = 0;
    };
    frame_solver new_frame_solver();
    // Whether no state of the frame (outside `c` where `from_outside`)
    // steps into `c`; `core` as inductive() says.
    bool none_steps_into(frame_solver& frame, const cube& c, cube* core, bool from_outside);

    const model& m_;
    step_cnf step_;
    std::function<bool()> stop_;
    std::vector<frame_solver> frames_;
    frame_solver lifting_;
    std::vector<cube> everywhere_;
    std::vector<char> in_support_;  // per circuit variable, while a lift gathers its support
    std::uint64_t calls_ = 0;
};

} // namespace korvel::aiger
