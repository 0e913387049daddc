#pragma once
// One step of a circuit in CNF, the same in every solver that IC3 asks:
// its current state (latches), its inputs and gates, and its next state,
// one primed variable per latch equal to the latch's next-state function.
// The solver variables are fixed by the circuit: circuit variable v is
// solver variable v + 1 (solver variable 1 is true, so the constant false
// is -1), then the primed latches, then one variable for "some property
// holds".
//
// A solver is given only the part of the step that its questions reach:
// a latch's next-state function with the gates it reads when a question
// first asks about that latch's next value, the properties' gates when it
// first asks for a bad state. What it is not given defines variables that
// nothing else mentions, so every answer stays that of the whole step,
// and each call decides and propagates the cones it asks about only.

#include <cstdint>
#include <vector>

#include "aiger/model.h"
#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {

class step_cnf {
public:
    step_cnf(const model& circuit, std::vector<literal> properties);

    // The solver literal of a circuit literal in the current step.
    int current(literal lit) const {
        const int v = static_cast<int>(variable_of(lit)) + 1;
        const int l = variable_of(lit) == 0 ? -1 : v;
        return is_negated(lit) ? -l : l;
    }
    // The solver literal of a latch literal in the next step.
    int next(literal latch_lit) const {
        const int v = primed_ + static_cast<int>(variable_of(latch_lit) - m_.latch_variable(0));
        return is_negated(latch_lit) ? -v : v;
    }
    int bad() const { return bad_; }
    const std::vector<int>& constraints() const { return constraints_; }

    // What one solver holds of the step.
    struct loaded {
        std::vector<char> variables;  // per circuit variable: its gate's clauses are in
        std::vector<char> next;       // per latch: its primed variable is defined
        bool bad = false;
    };

    // The constant and the constraints' gates; the constraints themselves
    // as unit clauses where `constrained`.
    loaded start(sat_solver& solver, bool constrained) const;
    // The next-state functions of the cube's latches.
    void load_next(sat_solver& solver, loaded& in, const std::vector<literal>& latch_literals) const;
    // The bad-state variable and the properties' gates.
    void load_bad(sat_solver& solver, loaded& in) const;

    // The circuit's latch and input variables that a latch's next-state
    // function reads (through its gates), that the constraints read, and
    // that the properties read: what a step's answer about them can depend
    // on. Found when first asked for.
    const std::vector<std::uint32_t>& next_support(std::uint32_t latch);
    const std::vector<std::uint32_t>& constraint_support();
    const std::vector<std::uint32_t>& bad_support();

    const model& circuit() const { return m_; }

private:
    void load_cone(sat_solver& solver, loaded& in, literal root) const;
    std::vector<std::uint32_t> support_of(const std::vector<literal>& roots) const;

    const model& m_;
    std::vector<literal> properties_;
    int primed_;
    int bad_;
    std::vector<int> constraints_;
    std::vector<std::vector<std::uint32_t>> next_support_;
    std::vector<char> next_support_known_;
    std::vector<std::uint32_t> constraint_support_, bad_support_;
    bool constraint_support_known_ = false, bad_support_known_ = false;
};

} // namespace korvel::aiger
