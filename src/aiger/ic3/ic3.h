#pragma once
// IC3, property-directed reachability (Bradley 2011; Een, Mishchenko and
// Brayton 2011): proves that no reachable state is bad by finding an
// inductive invariant as clauses over the latches, frame by frame, without
// unrolling the circuit and without representing its reachable states.
//
// The frames F_0 = initial states, F_1, ..., F_N over-approximate the
// states reachable in 0, 1, ..., N steps (frames.h). In turn:
// - blocking: while F_N has a bad state, it is lifted to a cube (a proof
//   obligation) and blocked at N: a cube at level k is blocked when no
//   state of F_(k-1) outside it steps into it, and its clause, generalized
//   by dropping literals (with counterexamples to generalization, Hassan,
//   Bradley and Somenzi 2013), joins F_k and every frame below; where some
//   state does step into it, that state's lifted cube is an obligation one
//   level down. An obligation that meets an initial state ends the search
//   with a counterexample: the chain of obligations from it to the bad
//   state, which replays as a run of the circuit.
// - propagation: a new frame N + 1, and every clause moved up as far as
//   it holds. When some level keeps no clause of its own, two frames are
//   equal and the clauses above it are an inductive invariant that
//   excludes every bad state: the proof.
//
// The invariant constraints hold in the current state of every step asked
// about, so only runs on which they hold count. Clauses known from
// elsewhere to hold in every reachable state (korvel's fixpoint over part
// of the latches) may be given at the start: every frame starts with them.
//
// The engine can be stopped between any two of its solver's steps and run
// again; it goes on from the frames it has, which stay sound.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "aiger/answering/witness.h"
#include "aiger/ic3/cube.h"
#include "aiger/model.h"

namespace korvel::aiger {

// The generalization's settings. The defaults answered the real circuits
// soonest: one counterexample to generalization per literal (the paper's
// three cost a third more time on most, and joins twice that), and three
// literals failing in a row end it.
struct ic3_options {
    // Counterexamples to generalization blocked per literal dropped, and
    // how deep blocking one may recurse.
    std::uint32_t ctg_limit = 1;
    std::uint32_t ctg_depth = 1;
    // Literals that may fail to drop in a row before a generalization
    // settles for the cube it has; 0 tries them all.
    std::uint32_t failed_drops = 3;
    // Whether a literal that fails to drop is tried again with the cube
    // cut down to what the counterexample shares with it (the join).
    bool join = false;
};

struct ic3_figures {
    std::uint32_t frames = 0;
    std::uint64_t clauses = 0;      // stored now
    std::uint64_t obligations = 0;  // made so far
    std::uint64_t ctgs = 0;         // counterexamples to generalization blocked
    std::uint64_t queries = 0;
    std::uint64_t conflicts = 0;
};

class ic3 {
public:
    enum class result { proved, counterexample, stopped };

    // properties: the circuit's literals whose disjunction is bad.
    ic3(const model& circuit, std::vector<literal> properties, ic3_options options = {});
    ~ic3();
    ic3(const ic3&) = delete;
    ic3& operator=(const ic3&) = delete;

    // Clauses over latch literals that hold in every state of every run on
    // which the constraints hold; every frame, present and to come, gets
    // them.
    void assume_invariant(const std::vector<std::vector<literal>>& clauses);

    // Until an answer, or until `stop` holds (asked often).
    result run(const std::function<bool()>& stop);

    // After result::proved: cubes whose clauses are an inductive invariant
    // that excludes the bad states; the given invariant's among them.
    const std::vector<cube>& invariant() const;
    // After result::counterexample: a run of the circuit to a bad state.
    const circuit_trace& counterexample() const;

    ic3_figures figures() const;

private:
    class engine;
    std::unique_ptr<engine> engine_;
};

} // namespace korvel::aiger
