/*
 * Runs the IC3 loop over two stores that must receive the same clauses: frames_ keeps them as
 * cubes for subsumption checks and the invariant, queries_ keeps them in one solver per level.
 * run() lifts a bad state of the top level to a cube, and block() works back through its
 * predecessors until the cube is excluded or a chain meets an initial state. Once the top level
 * has no bad state, a level is added and propagate() looks for an invariant. A stop arrives as an
 * exception thrown by a query and ends in run().
 */
#include "aiger/ic3/engine.h"

#include <algorithm>
#include <utility>

namespace korvel::aiger {

// The callback reads stop_ at the time it is asked, so solvers built here follow whichever stop
// function the current run() was given.
ic3::engine::engine(const model& circuit, std::vector<literal> properties, ic3_options options)
    : m_(circuit), options_(options),
      queries_(circuit, std::move(properties), [this] { return stop_ != nullptr && (*stop_)(); }),
      activity_(circuit.latch_count(), 0.0) {}

void ic3::engine::assume_invariant(const std::vector<std::vector<literal>>& clauses) {
    for (const std::vector<literal>& clause : clauses) {
        const cube c = cube_excluded_by(clause);
        frames_.add_everywhere(c);
        queries_.add_everywhere(c);
    }
}

ic3::result ic3::engine::run(const std::function<bool()>& stop) {
    stop_ = &stop;
    try {
        // started_ is set after the depth 0 question is answered and level 1 exists, so a run
        // stopped during that question asks it again, and a later run does not add level 1 twice.
        if (!started_) {
            // Depth 0: an initial state that is bad.
            step_state s;
            if (queries_.bad_state(0, s)) {
                trace.first_latches = s.latches;
                trace.inputs = {s.inputs};
                return result::counterexample;
            }
            add_level();
            started_ = true;
        }
        for (;;) {
            step_state s;
            while (queries_.bad_state(top(), s)) {
                // Without a successor, lift() keeps the latches that make the state bad under
                // these inputs.
                const std::int64_t bad = make_obligation(queries_.lift(s, nullptr), top(), s.inputs, none);
                if (meets_initial(m_, obligations_.back().states)) {
                    record_counterexample(bad);
                    return result::counterexample;
                }
                if (!block(bad)) return result::counterexample;
            }
            add_level();
            // The level is added first, so that clauses of the former top level have somewhere to
            // move; propagate() tests levels below top() only.
            if (propagate()) return result::proved;
            renew_solvers();
        }
    } catch (const ic3_stopped&) {
        // The queue that ordered these obligations is gone with the exception. The next run finds
        // its bad state afresh, with the clauses learned so far still in place.
        obligations_.clear();
        return result::stopped;
    }
}

void ic3::engine::add_level() {
    frames_.add_level();
    queries_.add_level();
}

std::int64_t ic3::engine::make_obligation(cube states, std::uint32_t level, std::vector<bool> inputs,
                                          std::int64_t successor) {
    ++obligations_made_;
    // Obligations are named by index because push_back may move the elements and would leave
    // references dangling.
    obligations_.push_back({std::move(states), level, std::move(inputs), successor});
    return static_cast<std::int64_t>(obligations_.size()) - 1;
}

bool ic3::engine::block(std::int64_t bad) {
    // The queue compares levels by looking them up in obligations_, so an obligation's level may
    // change only while its index is out of the queue; otherwise the heap order would break.
    std::priority_queue<std::int64_t, std::vector<std::int64_t>, later> queue(later{&obligations_});
    queue.push(bad);
    std::uint64_t popped = 0;
    while (!queue.empty()) {
        const std::int64_t k = queue.top();
        queue.pop();
        if (++popped % 64 == 0) renew_solvers();
        const std::uint32_t level = obligations_[static_cast<std::size_t>(k)].level;
        // A subsumption check over stored cubes, made first because it can save a solver call.
        if (frames_.excludes(obligations_[static_cast<std::size_t>(k)].states, level)) {
            // Already blocked here: look for it one level up, where it may
            // still lead to a longer counterexample.
            if (level < top()) {
                obligations_[static_cast<std::size_t>(k)].level = level + 1;
                queue.push(k);
            }
            continue;
        }
        const cube states = obligations_[static_cast<std::size_t>(k)].states;
        cube core;
        step_state predecessor;
        if (queries_.inductive(states, level, &core, &predecessor)) {
            // The solver's core may have lost every literal that contradicts a reset value, so one
            // is restored before generalizing. If the result is blocked at level 2 and also holds
            // at 3 and 4, it is learned at 4 and the obligation returns at level 5, provided top()
            // is above 4.
            const cube c = generalize(out_of_initial(core, states), level, 0);
            const std::uint32_t at = push_forward(c, level);
            learn(c, at);
            if (at < top()) {
                obligations_[static_cast<std::size_t>(k)].level = at + 1;
                queue.push(k);
            }
            continue;
        }
        cube lifted = queries_.lift(predecessor, &states);
        const std::int64_t p = make_obligation(std::move(lifted), level - 1, std::move(predecessor.inputs), k);
        // A predecessor found for level 1 satisfies the reset values, so its cube meets the
        // initial states and ends the search here. No obligation of level 0 therefore enters the
        // queue, and inductive() can rely on a level of at least 1.
        if (meets_initial(m_, obligations_.back().states)) {
            record_counterexample(p);
            return false;
        }
        // The obligation must be asked about again once this predecessor is blocked. The
        // predecessor is one level lower, so it comes out first.
        queue.push(k);
        queue.push(p);
    }
    // Obligations are not kept from one bad state to the next.
    obligations_.clear();
    return true;
}

// The first state: the reset values, and where a latch's first value is
// open the cube's value (any where the cube says nothing). It lies in the
// first obligation's cube, and each cube's states lead under its inputs
// into the next.
void ic3::engine::record_counterexample(std::int64_t first) {
    const cube& start = obligations_[static_cast<std::size_t>(first)].states;
    trace.first_latches.assign(m_.latch_count(), false);
    for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
        if (m_.latches[k].reset <= 1) trace.first_latches[k] = m_.latches[k].reset == 1;
    for (literal l : start) {
        const std::uint32_t k = variable_of(l) - m_.latch_variable(0);
        if (m_.latches[k].reset > 1) trace.first_latches[k] = !is_negated(l);
    }
    trace.inputs.clear();
    // A chain of three obligations gives three input vectors, in order of time; the last is the
    // one under which the properties are bad.
    for (std::int64_t k = first; k != none; k = obligations_[static_cast<std::size_t>(k)].successor)
        trace.inputs.push_back(obligations_[static_cast<std::size_t>(k)].inputs);
}

bool ic3::engine::propagate() {
    // Levels are visited upwards, so a clause moved from 1 to 2 is tried again at 2 in the same
    // pass and can climb several levels.
    for (std::uint32_t level = 1; level < top(); ++level) {
        for (std::size_t k = 0; k < frames_.at(level).size();) {
            const cube c = frames_.at(level)[k];
            if (queries_.unreachable_after(level, c, nullptr)) {
                // promote() fills slot k with the level's last cube, so k stays where it is to
                // examine that one next. The cube was copied above because promote() moves it
                // away.
                frames_.promote(level, k);
                queries_.add_clause(c, level + 1);
            } else {
                ++k;
            }
        }
        if (frames_.at(level).empty()) {
            invariant = frames_.invariant_above(level);
            return true;
        }
    }
    return false;
}

// A solver is renewed once it holds more than twice the clauses of its
// frame, and a thousand more: building one costs about as much as a few
// hundred calls.
void ic3::engine::renew_solvers() {
    // The count grows from the top down because the solver of a level holds the clauses of that
    // level and all above it. With 300 live clauses, a solver is rebuilt once it was given more
    // than 1600.
    std::size_t live = frames_.everywhere().size();
    for (std::uint32_t level = top(); level >= 1; --level) {
        live += frames_.at(level).size();
        if (queries_.clauses_given(level) <= 2 * live + 1000) continue;
        std::vector<const cube*> clauses;
        clauses.reserve(live);
        for (std::uint32_t j = level; j <= top(); ++j)
            for (const cube& c : frames_.at(j)) clauses.push_back(&c);
        queries_.renew(level, clauses);
    }
}

// Storing drops the weaker cubes from frames_, while the solvers keep their clauses until renewed.
// The activity decides which literals later generalizations try to drop first.
void ic3::engine::learn(const cube& c, std::uint32_t level) {
    frames_.add(c, level);
    queries_.add_clause(c, level);
    bump_activity(c);
}

std::uint32_t ic3::engine::push_forward(const cube& c, std::uint32_t level) {
    while (level < top() && queries_.inductive(c, level + 1, nullptr, nullptr)) ++level;
    return level;
}

// A clause must hold in the initial states too, so its cube may not meet them. One contradicting
// literal is enough: for a latch with reset 0, its positive literal. Inserting in sorted position
// keeps the cube fit for the subsumption and binary searches.
cube ic3::engine::out_of_initial(cube core, const cube& whole) const {
    if (!meets_initial(m_, core)) return core;
    for (literal l : whole) {
        if (!meets_initial(m_, {l})) {
            core.insert(std::lower_bound(core.begin(), core.end(), l), l);
            return core;
        }
    }
    return whole;  // cannot happen: `whole` excludes the initial states
}

ic3_figures ic3::engine::figures() const {
    ic3_figures f;
    f.frames = top();
    f.clauses = frames_.clauses();
    f.obligations = obligations_made_;
    f.ctgs = ctgs_;
    f.queries = queries_.calls();
    f.conflicts = queries_.conflicts();
    return f;
}

ic3::ic3(const model& circuit, std::vector<literal> properties, ic3_options options)
    : engine_(std::make_unique<engine>(circuit, std::move(properties), options)) {}
// Defined here, where engine is a complete type, as unique_ptr needs in order to delete it.
ic3::~ic3() = default;

void ic3::assume_invariant(const std::vector<std::vector<literal>>& clauses) { engine_->assume_invariant(clauses); }
ic3::result ic3::run(const std::function<bool()>& stop) { return engine_->run(stop); }
const std::vector<cube>& ic3::invariant() const { return engine_->invariant; }
const circuit_trace& ic3::counterexample() const { return engine_->trace; }
ic3_figures ic3::figures() const { return engine_->figures(); }

} // namespace korvel::aiger
