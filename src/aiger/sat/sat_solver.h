#pragma once
// CaDiCaL as the passes use it: clauses added once, many calls under
// assumptions, each bounded by a number of conflicts taken from a budget
// that the caller keeps, so that a file always gives the same answers.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace CaDiCaL {
class Solver;
}

namespace korvel::aiger {

class sat_solver {
public:
    // What solve returns, in CaDiCaL's own codes.
    static constexpr int satisfiable = 10;
    static constexpr int unsatisfiable = 20;
    static constexpr int unknown = 0;  // the conflicts ran out first

    sat_solver();
    ~sat_solver();
    sat_solver(const sat_solver&) = delete;
    sat_solver& operator=(const sat_solver&) = delete;

    void clause(std::initializer_list<int> literals);
    void clause(const std::vector<int>& literals);

    // Under the nonzero assumptions, with at most per_call conflicts and no
    // more than the budget holds; the conflicts used leave the budget.
    int solve(const std::vector<int>& assumptions, std::uint64_t& budget, std::uint64_t per_call);

    // Without a bound on conflicts: for engines whose calls are many and
    // small, stopped as a whole by the stop condition below.
    int solve(const std::vector<int>& assumptions);

    // A clause that holds for the next call only (CaDiCaL's constraint: no
    // activation literal is left behind in the solver).
    void constrain(const std::vector<int>& literals);

    // A call in progress gives up (answers unknown) once `stop` says so;
    // it is asked every few thousand steps of the search.
    void stop_when(std::function<bool()> stop);

    // After unsatisfiable: whether the assumption took part in the proof.
    bool failed(int assumption);
    // After satisfiable: the literal's value in the model. A variable that
    // no clause or assumption has mentioned is false.
    bool value(int literal);

    // Conflicts of every call so far.
    std::uint64_t spent() const;

private:
    class conflict_counter;
    class stop_condition;
    std::unique_ptr<CaDiCaL::Solver> solver_;
    std::unique_ptr<conflict_counter> counter_;
    std::unique_ptr<stop_condition> stop_;
    int max_variable_ = 0;
    // The nonzero ones, for the next call.
    void assume(const std::vector<int>& assumptions);
    void mention(int literal) { max_variable_ = std::max(max_variable_, literal < 0 ? -literal : literal); }
};

} // namespace korvel::aiger
