#include "aiger/sat/sat_solver.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include <cadical.hpp>

namespace korvel::aiger {

// Counts the solver's conflicts through the clauses it learns, one per
// conflict.
class sat_solver::conflict_counter : public CaDiCaL::Learner {
public:
    bool learning(int) override {
        ++count;
        return false;
    }
    void learn(int) override {}
    std::uint64_t count = 0;
};

// Asks the caller's condition every few thousand calls: the solver calls
// this at every step of its search.
class sat_solver::stop_condition : public CaDiCaL::Terminator {
public:
    explicit stop_condition(std::function<bool()> stop) : stop_(std::move(stop)) {}
    bool terminate() override {
        if (++calls_ % 4096 != 0) return stopped_;
        stopped_ = stop_();
        return stopped_;
    }

private:
    std::function<bool()> stop_;
    std::uint64_t calls_ = 0;
    bool stopped_ = false;
};

sat_solver::sat_solver() : solver_(std::make_unique<CaDiCaL::Solver>()), counter_(std::make_unique<conflict_counter>()) {
    solver_->set("quiet", 1);
    // Many short calls under assumptions: no lucky phases tried at every
    // call, no clock read for the profile, no variables eliminated that a
    // later clause or assumption would bring back with their clauses, and
    // none of the simplification, stable phases and local search that pay
    // off in long runs (a sixth less time on the largest real circuits).
    solver_->set("lucky", 0);
    solver_->set("profile", 0);
    solver_->set("elim", 0);
    solver_->set("inprocessing", 0);
    solver_->set("stabilize", 0);
    solver_->set("walk", 0);
    solver_->connect_learner(counter_.get());
}

sat_solver::~sat_solver() {
    solver_->disconnect_learner();
    if (stop_) solver_->disconnect_terminator();
}

void sat_solver::stop_when(std::function<bool()> stop) {
    if (stop_) solver_->disconnect_terminator();
    stop_ = std::make_unique<stop_condition>(std::move(stop));
    solver_->connect_terminator(stop_.get());
}

void sat_solver::clause(std::initializer_list<int> literals) {
    for (int l : literals) {
        mention(l);
        solver_->add(l);
    }
    solver_->add(0);
}

void sat_solver::clause(const std::vector<int>& literals) {
    for (int l : literals) {
        mention(l);
        solver_->add(l);
    }
    solver_->add(0);
}

void sat_solver::assume(const std::vector<int>& assumptions) {
    for (int a : assumptions)
        if (a != 0) {
            mention(a);
            solver_->assume(a);
        }
}

int sat_solver::solve(const std::vector<int>& assumptions, std::uint64_t& budget, std::uint64_t per_call) {
    if (budget == 0) return unknown;
    const std::uint64_t before = counter_->count;
    assume(assumptions);
    const std::uint64_t limit = std::min({budget, per_call, std::uint64_t{std::numeric_limits<int>::max()}});
    solver_->limit("conflicts", static_cast<int>(limit));
    const int result = solver_->solve();
    budget -= std::min(budget, counter_->count - before);
    return result;
}

int sat_solver::solve(const std::vector<int>& assumptions) {
    assume(assumptions);
    return solver_->solve();
}

void sat_solver::constrain(const std::vector<int>& literals) {
    for (int l : literals) {
        mention(l);
        solver_->constrain(l);
    }
    solver_->constrain(0);
}

bool sat_solver::failed(int assumption) { return solver_->failed(assumption); }

// The variable's value, read from its positive literal: this CaDiCaL's val
// answers a negative literal with the literal itself when the variable is
// true.
bool sat_solver::value(int literal) {
    const int variable = std::abs(literal);
    const bool true_variable = variable <= max_variable_ && solver_->val(variable) > 0;
    return literal > 0 ? true_variable : !true_variable;
}

std::uint64_t sat_solver::spent() const { return counter_->count; }

} // namespace korvel::aiger
