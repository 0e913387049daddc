#include "aiger/bdd_invariants/invariant_run.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>
#include <fcntl.h>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include <bdd.h>

#include "ordering/forked_run.h"
#include "package/cache_growth.h"
#include "package/reordering.h"
#include "package/start.h"
#include "reach/image_input.h"
#include "reach/reach_algorithm.h"
#include "reach/state_parts.h"
#include "reader/read_problem.h"

namespace korvel::aiger {
namespace {

// The package starts small and sifts whenever the nodes in use have
// doubled, as the order rehearsal does (ordering/rehearsal_run.cpp): the
// order changes the reached set's size and the number of its paths, never
// the set. Its caches follow the table at a fixed ratio, so that the nodes
// made, and so where the budget ends the run, do not depend on the
// machine's speed.
constexpr int node_number = 10000;
constexpr int nodes_per_cache_entry = 4;
constexpr int reorderings = 12;

// No latch's literal: literal 0 is the constant.
constexpr literal no_latch = 0;

struct run_state {
    int report_fd = -1;
    const invariant_budget* budget = nullptr;
    int image_steps = 0;
};
run_state state;

[[noreturn]] void report(const std::string& clauses, long nodes, const char* ending) {
    ordering::write_report(state.report_fd, clauses + "steps " + std::to_string(state.image_steps) + "\nnodes " +
                                   std::to_string(nodes) + "\nended " + ending + "\n");
    _exit(0);
}

void check_work() {
    if (ordering::package_work() > state.budget->work) report({}, 0, "budget");
}

void on_package_error(int) { _exit(1); }

struct image_steps_spent {};

// korvel's fixpoint, its images counted.
class invariant_solver : public sat::ReachAlgorithm {
public:
    using sat::ReachAlgorithm::ReachAlgorithm;

    bdd image_step(const bdd& from) override {
        if (state.image_steps >= state.budget->image_steps) throw image_steps_spent{};
        ++state.image_steps;
        return sat::ReachAlgorithm::image_step(from);
    }

    const bdd& reached_states() const { return reached; }
};

// An irredundant cover of the unreached states by cubes (Minato and
// Morreale's irredundant sum of products, over the set's complement), each
// as the clause that excludes it. Its cubes are mostly prime: far fewer
// and shorter than the BDD's disjoint paths to false, and a short clause
// excludes more of what IC3 would otherwise have to learn.
class unreached_cover {
public:
    unreached_cover(const std::vector<literal>& latch_of_variable, std::size_t limit)
        : latch_of_variable_(latch_of_variable), limit_(limit) {}

    // False when the cover needs more cubes than the limit.
    bool collect(const bdd& reached) {
        const bdd unreached = bdd_not(reached);
        cover(unreached, unreached);
        return !overflow_;
    }

    std::string text() const {
        std::string text;
        for (const std::vector<literal>& clause : clauses_) {
            text += "clause";
            for (literal lit : clause) text += ' ' + std::to_string(lit);
            text += '\n';
        }
        return text;
    }

private:
    static int level_of(const bdd& f) { return f == bddtrue || f == bddfalse ? bdd_varnum() : bdd_var2level(bdd_var(f)); }
    static bdd cofactor(const bdd& f, int level, bool high) {
        if (level_of(f) != level) return f;
        return high ? bdd_high(f) : bdd_low(f);
    }

    // A cover of some function between `lower` and `upper` (lower <=
    // upper), its cubes appended under the path's literals; returns the
    // function it covers.
    bdd cover(const bdd& lower, const bdd& upper) {
        if (overflow_ || lower == bddfalse) return bddfalse;
        if (upper == bddtrue) {
            if (clauses_.size() >= limit_) {
                overflow_ = true;
                return bddfalse;
            }
            std::vector<literal> clause = path_;
            std::sort(clause.begin(), clause.end());
            clauses_.push_back(std::move(clause));
            return bddtrue;
        }
        const int level = std::min(level_of(lower), level_of(upper));
        const int variable = bdd_level2var(level);
        const literal latch = latch_of_variable_[static_cast<std::size_t>(variable)];
        // The set was quantified to the kept latches: anything else is a
        // fault, and no invariant.
        if (latch == no_latch) _exit(1);
        const bdd l0 = cofactor(lower, level, false), l1 = cofactor(lower, level, true);
        const bdd u0 = cofactor(upper, level, false), u1 = cofactor(upper, level, true);
        // Cubes with the latch at 0 exclude the states where it is 0: their
        // clauses hold the latch's literal.
        path_.push_back(latch);
        const bdd r0 = cover(l0 & bdd_not(u1), u0);
        path_.back() = negate(latch);
        const bdd r1 = cover(l1 & bdd_not(u0), u1);
        path_.pop_back();
        const bdd rest = cover((l0 & bdd_not(r0)) | (l1 & bdd_not(r1)), u0 & u1);
        const bdd x = bdd_ithvar(variable);
        return (bdd_not(x) & r0) | (x & r1) | rest;
    }

    const std::vector<literal>& latch_of_variable_;
    std::size_t limit_;
    bool overflow_ = false;
    std::vector<literal> path_;
    std::vector<std::vector<literal>> clauses_;
};

// The reached set, computed to its fixpoint, over the kept latches alone;
// latch_of_variable gets, per BDD variable, the latch whose current-state
// copy it is, or no_latch.
bdd reached_over_latches(const sat::parse_result& record, const std::vector<named_latch>& latches,
                         std::vector<literal>& latch_of_variable) {
    // The final states play no part: the fixpoint never stops at them.
    invariant_solver solver(record.initial_state, bddfalse, sat::state_parts(bddfalse), record.builder.variables0,
                            record.builder.variables1);
    solver.use_transition_parts(record.transition_parts);
    try {
        while (solver.step(/*stop_at_solution=*/false)) check_work();
    } catch (const image_steps_spent&) {
        report({}, 0, "budget");
    }
    check_work();

    const sat::variable_map& current = record.builder.variables0;
    latch_of_variable.assign(static_cast<std::size_t>(bdd_varnum()), no_latch);
    for (const named_latch& l : latches) {
        const int variable = current.index_of(l.name);
        if (variable < 0) _exit(1);
        latch_of_variable[static_cast<std::size_t>(variable)] = l.latch;
    }
    std::vector<int> others;
    for (int variable : current.numbers())
        if (latch_of_variable[static_cast<std::size_t>(variable)] == no_latch) others.push_back(variable);
    return bdd_exist(solver.reached_states(), bdd_makeset(others.data(), static_cast<int>(others.size())));
}

// The set's diagram, each node after its children: "node LATCH LOW HIGH"
// with children numbered 0 (false), 1 (true) and from 2 in the order
// written, then "root N".
std::string diagram_text(const bdd& set, const std::vector<literal>& latch_of_variable) {
    std::unordered_map<int, std::uint32_t> number;
    std::string text;
    std::uint32_t next = 2;
    struct frame {
        bdd node;
        bool children_done;
    };
    auto known = [&](const bdd& f) -> std::optional<std::uint32_t> {
        if (f == bddfalse) return 0;
        if (f == bddtrue) return 1;
        auto it = number.find(f.id());
        if (it == number.end()) return std::nullopt;
        return it->second;
    };
    // Iterative, since a chain of nodes may be as long as the latches.
    std::vector<frame> stack = {{set, false}};
    while (!stack.empty()) {
        frame top = stack.back();
        stack.pop_back();
        if (known(top.node)) continue;
        if (!top.children_done) {
            stack.push_back({top.node, true});
            stack.push_back({bdd_high(top.node), false});
            stack.push_back({bdd_low(top.node), false});
            continue;
        }
        const literal latch = latch_of_variable[static_cast<std::size_t>(bdd_var(top.node))];
        if (latch == no_latch) _exit(1);
        text += "node " + std::to_string(latch) + ' ' + std::to_string(*known(bdd_low(top.node))) + ' ' +
                std::to_string(*known(bdd_high(top.node))) + '\n';
        number.emplace(top.node.id(), next++);
        check_work();
    }
    return text + "root " + std::to_string(*known(set)) + '\n';
}

[[noreturn]] void report_clauses(const bdd& over_latches, const std::vector<literal>& latch_of_variable) {
    check_work();
    const long nodes = bdd_nodecount(over_latches);
    if (state.budget->diagram) report(diagram_text(over_latches, latch_of_variable), nodes, "finished");
    unreached_cover cover(latch_of_variable, state.budget->max_clauses);
    if (!cover.collect(over_latches)) report({}, nodes, "too_many_clauses");
    report(cover.text(), nodes, "finished");
}

} // namespace

void run_invariant_fixpoint(const std::string& problem, const std::vector<named_latch>& latches,
                            const invariant_budget& budget, int report_fd) {
    state.report_fd = report_fd;
    state.budget = &budget;
    // Nothing the package or the reader says reaches the caller's output.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    if (package::start(node_number, node_number) < 0) _exit(1);
    package::caches_keep_their_ratio(nodes_per_cache_entry);
    bdd_error_hook(on_package_error);
    package::after_package_work(check_work);
    // Which set an image starts from is chosen by node counts alone.
    sat::image_input::set_default_slow_image({});
    bdd over_latches;
    std::vector<literal> latch_of_variable;
    try {
        sat::parse_result record;
        // A state variable's current and next-state copies move together.
        record.after_layout = [] {
            package::block_variables(2);
            package::reorder_automatically(package::reorder_method::sift, reorderings);
        };
        std::istringstream in(problem);
        sat::read_problem(in, "invariant", sat::blank_skipper(';'), record);
        record.validate();
        // The work is checked at collections, which a small problem may
        // not reach.
        check_work();
        over_latches = reached_over_latches(record, latches, latch_of_variable);
    } catch (const std::exception&) {
        _exit(1);
    }
    // With the problem's diagrams gone, one more sifting, within the same
    // budget, orders the variables for the set alone: the cover is
    // computed on its diagram, and a smaller one costs less.
    if (over_latches != bddtrue && over_latches != bddfalse) {
        bdd_gbc();
        package::reorder_now(package::reorder_method::sift);
    }
    report_clauses(over_latches, latch_of_variable);
}

} // namespace korvel::aiger
