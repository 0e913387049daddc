/*
 * Tests a claimed invariant with three SAT questions, each in a fresh solver so that what one
 * asserts does not bind the next. The gates are encoded for a single state; the state after a step
 * is read through the latches' next-state functions, so no second copy of the circuit is needed.
 * The first flaw found ends the check.
 */
#include "aiger/certificate/invariant_check.h"

#include <cstdint>

#include "aiger/sat/sat_solver.h"

namespace korvel::aiger {
namespace {

// One step of the circuit in a solver of its own: circuit variable v is
// solver variable v + 1, solver variable 1 is true.
class step_encoding {
public:
    step_encoding(const model& circuit, sat_solver& solver) : m_(circuit), solver_(solver) {
        solver_.clause({1});
        for (std::uint32_t k = 0; k < m_.and_count(); ++k) {
            const and_gate& g = m_.ands[k];
            const int x = of(2 * m_.and_variable(k)), a = of(g.rhs0), b = of(g.rhs1);
            // Together the three clauses make x equal to a and b in both directions, as a gate may
            // be read in either polarity.
            solver_.clause({-x, a});
            solver_.clause({-x, b});
            solver_.clause({x, -a, -b});
        }
    }

    int of(literal lit) const {
        // The constant is variable 1 negated: literal 0 gives -1 (false), literal 1 gives 1
        // (true). The shift keeps other variables off it: literal 6 becomes 4, literal 7 becomes
        // -4.
        const int l = variable_of(lit) == 0 ? -1 : static_cast<int>(variable_of(lit)) + 1;
        return is_negated(lit) ? -l : l;
    }
    // A latch literal read in the next state: its next-state function.
    int next(literal latch_lit) const {
        // The index is not checked, so the literal must be a latch's.
        const literal f = m_.latches[variable_of(latch_lit) - m_.latch_variable(0)].next;
        return of(is_negated(latch_lit) ? negate(f) : f);
    }

    void constraints_hold() {
        for (literal c : m_.constraints) solver_.clause({of(c)});
    }
    template <typename Read>
    void clauses_hold(const std::vector<std::vector<literal>>& clauses, Read read) {
        for (const auto& clause : clauses) {
            std::vector<int> c;
            for (literal l : clause) c.push_back(read(l));
            solver_.clause(c);
        }
    }
    // Whether some assignment makes the clause false: asked once per
    // clause under assumptions, which keeps each question small.
    template <typename Read>
    bool can_fail(const std::vector<literal>& clause, Read read) {
        std::vector<int> assumptions;
        // A clause is false only when all its literals are, so each is assumed negated.
        for (literal l : clause) assumptions.push_back(-read(l));
        return solver_.solve(assumptions) == sat_solver::satisfiable;
    }

private:
    const model& m_;
    sat_solver& solver_;
};

bool satisfiable(sat_solver& solver) { return solver.solve({}) == sat_solver::satisfiable; }

} // namespace

invariant_flaw check_invariant(const model& circuit, const std::vector<literal>& properties,
                               const std::vector<std::vector<literal>>& clauses) {
    {
        sat_solver solver;
        step_encoding step(circuit, solver);
        for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) {
            const literal reset = circuit.latches[k].reset;
            // Reset 0 asserts the negated latch literal, reset 1 the plain one; any other reset
            // leaves the latch free, so both values count as initial.
            if (reset <= 1) solver.clause({step.of(2 * circuit.latch_variable(k) + (reset == 1 ? 0u : 1u))});
        }
        step.constraints_hold();
        for (const auto& clause : clauses)
            if (step.can_fail(clause, [&](literal l) { return step.of(l); }))
                return invariant_flaw::misses_an_initial_state;
    }
    {
        sat_solver solver;
        step_encoding step(circuit, solver);
        step.constraints_hold();
        step.clauses_hold(clauses, [&](literal l) { return step.of(l); });
        // All clauses hold before the step, so each may lean on the others to be inductive. The
        // constraints bind only the state before the step.
        for (const auto& clause : clauses)
            if (step.can_fail(clause, [&](literal l) { return step.next(l); })) return invariant_flaw::not_inductive;
    }
    {
        sat_solver solver;
        step_encoding step(circuit, solver);
        step.constraints_hold();
        step.clauses_hold(clauses, [&](literal l) { return step.of(l); });
        std::vector<int> bad;
        for (literal p : properties) bad.push_back(step.of(p));
        // A single clause over the properties, as one of them being true is enough to make a state
        // bad.
        solver.clause(bad);
        if (satisfiable(solver)) return invariant_flaw::admits_a_bad_state;
    }
    return invariant_flaw::none;
}

const char* describe(invariant_flaw flaw) {
    switch (flaw) {
    case invariant_flaw::none:
        return "an inductive invariant that excludes the bad states";
    case invariant_flaw::misses_an_initial_state:
        return "an initial state does not satisfy it";
    case invariant_flaw::not_inductive:
        return "a step leads out of it";
    case invariant_flaw::admits_a_bad_state:
        return "a bad state satisfies it";
    }
    return "";
}

} // namespace korvel::aiger
