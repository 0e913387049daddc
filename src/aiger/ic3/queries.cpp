/*
 * Answers IC3's questions with SAT solvers: one per frame, holding a single step of the circuit
 * and the clauses of that frame, and a separate one for lifting that holds no frame clauses. The
 * frame solvers find bad states and predecessors, or a core of the cube when there are none;
 * lift() then shrinks a found state to the latches that matter. All questions pass through
 * solve(), which counts them and turns a stop into an exception.
 */
#include "aiger/ic3/queries.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace korvel::aiger {
namespace {

std::vector<int> clause_of(const step_cnf& step, const cube& c) {
    std::vector<int> clause;
    clause.reserve(c.size());
    for (literal l : c) clause.push_back(-step.current(l));
    return clause;
}

} // namespace

// in_support_ has an entry per circuit variable and is zero between calls of lift(), which uses it
// to skip repeats.
ic3_queries::ic3_queries(const model& circuit, std::vector<literal> properties, std::function<bool()> stop)
    : m_(circuit), step_(circuit, std::move(properties)), stop_(std::move(stop)),
      in_support_(circuit.max_variable() + 1, 0) {
    lifting_.solver = std::make_unique<sat_solver>();
    // The constraints are left out here because lift() puts them into its own question, as one of
    // the ways a step could fail.
    lifting_.loaded = step_.start(*lifting_.solver, /*constrained=*/false);
    // F_0: the initial states.
    add_level();
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
        const literal reset = m_.latches[k].reset;
        // A reset of 1 fixes the latch's literal 2v and a reset of 0 its negation 2v + 1. An open
        // first value adds no clause, so both values remain possible.
        if (reset <= 1)
            frames_[0].solver->clause({step_.current(2 * m_.latch_variable(k) + (reset == 1 ? 0u : 1u))});
    }
}

ic3_queries::~ic3_queries() = default;

ic3_queries::frame_solver ic3_queries::new_frame_solver() {
    frame_solver frame;
    frame.solver = std::make_unique<sat_solver>();
    frame.solver->stop_when(stop_);
    frame.loaded = step_.start(*frame.solver, /*constrained=*/true);
    // Giving these clauses to every new solver means that neither an added level nor a renewed one
    // loses them.
    for (const cube& c : everywhere_) frame.solver->clause(clause_of(step_, c));
    return frame;
}

void ic3_queries::add_level() { frames_.push_back(new_frame_solver()); }

void ic3_queries::add_clause(const cube& c, std::uint32_t level) {
    const std::vector<int> clause = clause_of(step_, c);
    // A clause of a level also holds in the frames below it. Frame 0 is left out, since its reset
    // values describe the initial states already.
    for (std::uint32_t k = 1; k <= level; ++k) {
        frames_[k].solver->clause(clause);
        ++frames_[k].given;
    }
}

void ic3_queries::renew(std::uint32_t level, const std::vector<const cube*>& clauses) {
    frame_solver frame = new_frame_solver();
    for (const cube* c : clauses) frame.solver->clause(clause_of(step_, *c));
    // The clauses that hold everywhere are not counted, here or in add_everywhere().
    frame.given = clauses.size();
    frames_[level] = std::move(frame);
}

void ic3_queries::add_everywhere(const cube& c) {
    everywhere_.push_back(c);
    const std::vector<int> clause = clause_of(step_, c);
    for (auto& frame : frames_) frame.solver->clause(clause);
}

int ic3_queries::solve(sat_solver& solver, const std::vector<int>& assumptions) {
    // Asked before every call as well as inside long ones: a call costs
    // far more than the question.
    ++calls_;
    if (stop_()) throw ic3_stopped{};
    const int answer = solver.solve(assumptions);
    // An interrupted call has no answer; throwing keeps callers from reading it as either result.
    if (answer == sat_solver::unknown) throw ic3_stopped{};
    return answer;
}

// Latches and inputs outside what the solver was given have no bearing
// on the question; they read as 0.
step_state ic3_queries::state_of(sat_solver& solver) const {
    step_state s;
    s.latches.resize(m_.latch_count());
    s.inputs.resize(m_.input_count);
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
        s.latches[k] = solver.value(step_.current(2 * m_.latch_variable(k)));
    for (std::uint32_t k = 0; k < m_.input_count; ++k) s.inputs[k] = solver.value(step_.current(2 * m_.input_variable(k)));
    return s;
}

bool ic3_queries::bad_state(std::uint32_t level, step_state& found) {
    frame_solver& frame = frames_[level];
    step_.load_bad(*frame.solver, frame.loaded);
    if (solve(*frame.solver, {step_.bad()}) == sat_solver::unsatisfiable) return false;
    // The values are read straight after the satisfiable answer, before anything else is put to
    // this solver.
    found = state_of(*frame.solver);
    return true;
}

bool ic3_queries::inductive(const cube& c, std::uint32_t level, cube* core, step_state* predecessor) {
    // A step into level starts in the frame below, so level must be at least 1. On true only the
    // core is filled, on false only the predecessor.
    frame_solver& frame = frames_[level - 1];
    if (none_steps_into(frame, c, core, /*from_outside=*/true)) return true;
    if (predecessor) *predecessor = state_of(*frame.solver);
    return false;
}

bool ic3_queries::unreachable_after(std::uint32_t level, const cube& c, cube* core) {
    // No start outside the cube is demanded: when propagating, the cube's clause is already in
    // this frame's solver and excludes such states.
    return none_steps_into(frames_[level], c, core, /*from_outside=*/false);
}

bool ic3_queries::none_steps_into(frame_solver& frame, const cube& c, cube* core, bool from_outside) {
    sat_solver& solver = *frame.solver;
    step_.load_next(solver, frame.loaded, c);
    // Keeps the starting state outside the cube. Without this, a state of the cube that steps back
    // into the cube would count as a predecessor.
    if (from_outside) solver.constrain(clause_of(step_, c));
    std::vector<int> assumptions;
    assumptions.reserve(c.size());
    // The cube's literals after the step are assumed one by one so that failed() can tell which of
    // them the refutation used. If it names two of three, those two form the core, in the cube's
    // sorted order.
    for (literal l : c) assumptions.push_back(step_.next(l));
    if (solve(solver, assumptions) == sat_solver::satisfiable) return false;
    if (core) {
        core->clear();
        for (literal l : c)
            if (solver.failed(step_.next(l))) core->push_back(l);
    }
    return true;
}

// Fixes the inputs and latches of s and asks whether the step could still go wrong. It cannot, so
// the solver refutes the question, and the latch assumptions used in the refutation suffice: every
// state that agrees on them leads to the same target under the same inputs.
cube ic3_queries::lift(const step_state& s, const cube* successor) {
    sat_solver& solver = *lifting_.solver;
    // Only the latches and inputs that the successor's next-state
    // functions, the constraints or the properties read can matter; the
    // inputs are assumed first, so that the proof names latches.
    std::vector<std::uint32_t> support;
    auto take = [&](const std::vector<std::uint32_t>& variables) {
        for (std::uint32_t v : variables)
            if (!in_support_[v]) {
                in_support_[v] = 1;
                support.push_back(v);
            }
    };
    // One clause listing the ways to miss the target: a constraint fails, a literal of the
    // successor is false after the step, or, without a successor, the properties are not bad.
    std::vector<int> escape;
    take(step_.constraint_support());
    for (int c : step_.constraints()) escape.push_back(-c);
    if (successor) {
        step_.load_next(solver, lifting_.loaded, *successor);
        for (literal l : *successor) {
            take(step_.next_support(variable_of(l) - m_.latch_variable(0)));
            escape.push_back(-step_.next(l));
        }
    } else {
        step_.load_bad(solver, lifting_.loaded);
        take(step_.bad_support());
        escape.push_back(-step_.bad());
    }
    // Sorted variables make the lifted literals come out sorted, as a cube must be.
    std::sort(support.begin(), support.end());
    std::vector<int> assumptions;
    assumptions.reserve(support.size());
    for (std::uint32_t v : support) {
        // Clears the mark for the next call.
        in_support_[v] = 0;
        // Circuit variable v is solver variable v + 1, since 0 has no sign. Variable 7 at value 0
        // is assumed as -8, and for a latch the loops below turn that back into literal 2 * 7 + 1
        // = 15.
        if (m_.is_input(v)) assumptions.push_back(s.inputs[v - m_.input_variable(0)] ? int(v) + 1 : -(int(v) + 1));
    }
    // Assumptions from this index on are latches. Inputs stay out of the cube, and the caller
    // keeps them beside it.
    const std::size_t inputs = assumptions.size();
    for (std::uint32_t v : support)
        if (m_.is_latch(v)) {
            const int x = step_.current(2 * v);
            assumptions.push_back(s.latches[v - m_.latch_variable(0)] ? x : -x);
        }
    solver.constrain(escape);
    cube lifted;
    if (solve(solver, assumptions) == sat_solver::satisfiable) {
        // Cannot happen, since s does lead there: keep what was assumed.
        for (std::size_t k = inputs; k < assumptions.size(); ++k)
            lifted.push_back(2 * static_cast<literal>(std::abs(assumptions[k]) - 1) + (assumptions[k] < 0 ? 1u : 0u));
        return lifted;
    }
    for (std::size_t k = inputs; k < assumptions.size(); ++k)
        if (solver.failed(assumptions[k]))
            lifted.push_back(2 * static_cast<literal>(std::abs(assumptions[k]) - 1) + (assumptions[k] < 0 ? 1u : 0u));
    return lifted;
}

std::uint64_t ic3_queries::conflicts() const {
    std::uint64_t n = lifting_.solver->spent();
    for (const auto& frame : frames_) n += frame.solver->spent();
    return n;
}

} // namespace korvel::aiger
