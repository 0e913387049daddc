/*
 * Encodes one step of a circuit as clauses, adding each part only when a question needs it. For
 * each solver start() has to come first: it makes solver variable 1 true and returns the record
 * that load_next() and load_bad() extend. That record must stay with its solver, because it is
 * what keeps a gate, a primed latch or the bad variable from being encoded twice. The support
 * functions walk the gates without a solver and cache their results.
 */
#include "aiger/ic3/step_cnf.h"

#include <utility>

namespace korvel::aiger {

// Circuit variable v takes solver variable v + 1, so the first free one is max_variable() + 2:
// with a highest variable of 5 and 2 latches, the primed latches are 7 and 8 and bad_ is 9.
step_cnf::step_cnf(const model& circuit, std::vector<literal> properties)
    : m_(circuit), properties_(std::move(properties)), primed_(static_cast<int>(circuit.max_variable()) + 2),
      bad_(primed_ + static_cast<int>(circuit.latch_count())) {
    for (literal c : circuit.constraints) constraints_.push_back(current(c));
    next_support_.resize(circuit.latch_count());
    next_support_known_.assign(circuit.latch_count(), 0);
}

std::vector<std::uint32_t> step_cnf::support_of(const std::vector<literal>& roots) const {
    std::vector<char> seen(m_.max_variable() + 1, 0);
    std::vector<std::uint32_t> pending, support;
    for (literal r : roots) pending.push_back(variable_of(r));
    while (!pending.empty()) {
        const std::uint32_t v = pending.back();
        pending.pop_back();
        // Gates can share operands, so a variable may be pending more than once; the constant
        // depends on nothing.
        if (v == 0 || seen[v]) continue;
        seen[v] = 1;
        if (m_.is_and(v)) {
            pending.push_back(variable_of(m_.gate(v).rhs0));
            pending.push_back(variable_of(m_.gate(v).rhs1));
        } else {
            // A latch ends the walk like an input: following its next-state function would leave
            // the current step.
            support.push_back(v);
        }
    }
    return support;
}

const std::vector<std::uint32_t>& step_cnf::next_support(std::uint32_t latch) {
    if (!next_support_known_[latch]) {
        next_support_[latch] = support_of({m_.latches[latch].next});
        next_support_known_[latch] = 1;
    }
    return next_support_[latch];
}

const std::vector<std::uint32_t>& step_cnf::constraint_support() {
    if (!constraint_support_known_) {
        constraint_support_ = support_of(m_.constraints);
        constraint_support_known_ = true;
    }
    return constraint_support_;
}

const std::vector<std::uint32_t>& step_cnf::bad_support() {
    if (!bad_support_known_) {
        bad_support_ = support_of(properties_);
        bad_support_known_ = true;
    }
    return bad_support_;
}

step_cnf::loaded step_cnf::start(sat_solver& solver, bool constrained) const {
    loaded in;
    in.variables.assign(m_.max_variable() + 1, 0);
    in.next.assign(m_.latch_count(), 0);
    solver.clause({1});
    for (literal c : m_.constraints) {
        load_cone(solver, in, c);
        if (constrained) solver.clause({current(c)});
    }
    return in;
}

void step_cnf::load_next(sat_solver& solver, loaded& in, const std::vector<literal>& latch_literals) const {
    for (literal l : latch_literals) {
        // The sign of the literal drops out here, so both polarities share one definition. A
        // literal that is not a latch would give an index out of range.
        const std::uint32_t k = variable_of(l) - m_.latch_variable(0);
        if (in.next[k]) continue;
        in.next[k] = 1;
        const literal f = m_.latches[k].next;
        load_cone(solver, in, f);
        const int x = next(2 * m_.latch_variable(k));
        // The two clauses make x equal to f. If f is constant false, current(f) is -1: the first
        // clause forces x false and the second already holds.
        solver.clause({-x, current(f)});
        solver.clause({x, -current(f)});
    }
}

void step_cnf::load_bad(sat_solver& solver, loaded& in) const {
    if (in.bad) return;
    in.bad = true;
    // bad <-> some property holds.
    std::vector<int> any = {-bad_};
    for (literal p : properties_) {
        load_cone(solver, in, p);
        any.push_back(current(p));
        solver.clause({bad_, -current(p)});
    }
    // Without properties this is just -bad_, so no state counts as bad.
    solver.clause(any);
}

// Depth first with a stack of its own: chains of gates may be long.
void step_cnf::load_cone(sat_solver& solver, loaded& in, literal root) const {
    std::vector<std::uint32_t> pending = {variable_of(root)};
    while (!pending.empty()) {
        const std::uint32_t v = pending.back();
        pending.pop_back();
        // A gate already marked had its operands queued when it was marked, so the descent can
        // stop there.
        if (!m_.is_and(v) || in.variables[v]) continue;
        in.variables[v] = 1;
        const and_gate& g = m_.gate(v);
        const int x = current(2 * v), a = current(g.rhs0), b = current(g.rhs1);
        solver.clause({-x, a});
        solver.clause({-x, b});
        solver.clause({x, -a, -b});
        pending.push_back(variable_of(g.rhs0));
        pending.push_back(variable_of(g.rhs1));
    }
}

} // namespace korvel::aiger
