#include "ordering/rehearsal_run.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include <bdd.h>

#include "ordering/forked_run.h"
#include "package/cache_growth.h"
#include "package/reordering.h"
#include "package/start.h"
#include "package/tuning.h"
#include "reach/image_input.h"
#include "reach/reach_algorithm_print.h"
#include "reach/solve_reach.h"
#include "reach/state_parts.h"
#include "reader/read_problem.h"

namespace korvel::ordering {
namespace {

// The package starts with a small node table, so that the nodes in use
// double, and the package reorders, while the diagrams are still small;
// the table grows as korvel's does. Its caches follow the table at a fixed
// ratio, dense as for korvel's slow fixpoints: caches that grow with the
// time the work takes would make the count of nodes produced, and so where
// the budget ends the rehearsal, depend on the machine.
constexpr int node_number = 10000;
constexpr int nodes_per_cache_entry = 4;

// The plain rehearsal stands for korvel's own run in the order as written,
// so its caches follow the table at korvel's ratio, one entry per 16 nodes,
// from a table of a quarter of a million nodes: a small table's caches are
// no measure of korvel's work, and on a combinational circuit an operation
// that korvel ends in hundredths of a second recomputed without end in
// them. A larger table would cost each conversion the time to clear it.
constexpr int plain_node_number = 250000;
constexpr int plain_cache_size = 10000;  // below the ratio: the package sizes the caches

struct rehearsal_state {
    int report_fd = -1;
    const rehearsal_budget* budget = nullptr;
    long work_limit = 0;
    // Per BDD variable: the declared name whose (current-state) copy it
    // is, or empty.
    std::vector<std::string> name_of_variable;
    int image_steps = 0;
    long largest_bdd = 0;
};
rehearsal_state state;

// The order the package holds now, whatever it is doing: its levels are a
// permutation of the variables between any two of its steps.
[[noreturn]] void report(const char* ending) {
    std::string text;
    for (int variable : package::variables_by_level()) {
        if (variable < 0 || static_cast<std::size_t>(variable) >= state.name_of_variable.size()) continue;
        const std::string& name = state.name_of_variable[static_cast<std::size_t>(variable)];
        if (!name.empty()) text += "name " + name + "\n";
    }
    text += "steps " + std::to_string(state.image_steps) + "\nlargest " + std::to_string(state.largest_bdd) +
            "\nreorderings " + std::to_string(package::reorderings_so_far()) + "\nproduced " +
            std::to_string(package::nodes_produced()) + "\npositions " +
            std::to_string(package::reorder_positions_tried()) + "\nended " + ending + "\n";
    write_report(state.report_fd, text);
    _exit(0);
}

void check_work() {
    if (package_work() > state.work_limit) report("budget");
}

// The package's errors (its memory ran out) end the rehearsal without an
// order.
void on_package_error(int) { _exit(1); }

struct image_steps_spent {};

// korvel's fixpoint without its table: the images computed count, and the
// largest reached set is kept.
class rehearsal_solver : public sat::ReachAlgorithmPrint {
public:
    using sat::ReachAlgorithmPrint::ReachAlgorithmPrint;

    bdd image_step(const bdd& from) override {
        if (state.image_steps >= state.budget->image_steps) throw image_steps_spent{};
        ++state.image_steps;
        return sat::ReachAlgorithmPrint::image_step(from);
    }

    void print_iteration() override { state.largest_bdd = std::max<long>(state.largest_bdd, bdd_nodecount(reached)); }
};

void name_variables(const sat::variable_map& declared) {
    for (const auto& [number, name] : declared.by_index()) {
        if (number < 0) continue;
        if (state.name_of_variable.size() <= static_cast<std::size_t>(number))
            state.name_of_variable.resize(static_cast<std::size_t>(number) + 1);
        state.name_of_variable[static_cast<std::size_t>(number)] = name;
    }
}

void rehearse_reach(const sat::parse_result& record) {
    std::ostream nowhere(nullptr);
    const sat::state_parts final_state(record.final_parts);
    rehearsal_solver solver(record.initial_state, bddfalse, final_state, record.builder.variables0,
                            record.builder.variables1, nowhere);
    solver.use_transition_parts(record.transition_parts);
    try {
        solver.run(/*stop_at_solution=*/true);
    } catch (const image_steps_spent&) {
        report("budget");
    }
    report("finished");
}

} // namespace

void run_rehearsal(const std::string& problem, const rehearsal_budget& budget, bool reorder, int report_fd) {
    state.report_fd = report_fd;
    state.budget = &budget;
    state.work_limit = reorder ? budget.work : std::min(budget.plain_work, budget.work);
    // Nothing the package or the reader says reaches the converter's
    // output.
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    if (reorder) {
        if (package::start(node_number, node_number) < 0) _exit(1);
        package::caches_keep_their_ratio(nodes_per_cache_entry);
    } else {
        if (package::start(plain_node_number, plain_cache_size) < 0) _exit(1);
        package::caches_keep_their_ratio(package::tuning::nodes_per_cache_entry);
    }
    bdd_error_hook(on_package_error);
    package::after_package_work(check_work);
    // Which set an image starts from is chosen by node counts alone, not by
    // how long images take.
    sat::image_input::set_default_slow_image({});
    try {
        sat::parse_result record;
        // Blocks and reordering once the variables are laid out (sizing
        // the package's variables resets both), so that the problem's
        // diagrams are built with reordering on.
        record.after_layout = [&] {
            const bool reach = record.logic != "SAT";
            name_variables(reach ? record.builder.variables0 : record.builder.variables);
            if (!reorder) return;
            package::block_variables(reach ? 2 : 1);
            package::reorder_automatically(budget.method, budget.reorderings);
        };
        std::istringstream in(problem);
        sat::read_problem(in, "rehearsal", sat::blank_skipper(';'), record);
        record.validate();
        const bool reach = record.logic != "SAT";
        if (reorder) {
            // A first reordering from the problem as built, then as the
            // fixpoint's diagrams grow.
            package::reorder_now(budget.method);
            if (reach) rehearse_reach(record);  // reports how it ended
            state.largest_bdd = bdd_nodecount(record.formula);
        } else {
            // korvel's whole run in the order as written: for REACH the
            // fixpoint, then the shortest path, its check and the report's
            // counts, since a path can cost far more than the fixpoint that
            // found it; for SAT the formula, built.
            if (reach)
                sat::solve_reach(record, "rehearsal", /*stop_at_solution=*/true, /*backtracking=*/true,
                                 /*on_disk=*/false);
            else
                state.largest_bdd = bdd_nodecount(record.formula);
            // The work is checked at collections, which a short run may
            // not reach.
            check_work();
        }
        report("finished");
    } catch (const std::exception&) {
        _exit(1);
    }
    _exit(1);
}

} // namespace korvel::ordering
