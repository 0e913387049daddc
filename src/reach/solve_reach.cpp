/*
 * Takes a parsed problem through one run: builds the solver, prints a table heading, lets the
 * solver compute the reached final states, then optionally extracts, checks and prints a path. The
 * solver is given the same standard output, so its rows land between the heading and the summary
 * printed here. The counts and the verdict come from the set that run returns and from the
 * relation, not from the path.
 */
#include "reach/solve_reach.h"

#include <ctime>
#include <iostream>
#include <memory>
#include <vector>

#include "formula/assignments.h"
#include "formula/model_count.h"
#include "package/variables.h"
#include "reach/disk_algorithm.h"
#include "reach/iteration_row.h"
#include "reach/memory_algorithm.h"
#include "reach/transition_count.h"

namespace sat {

namespace {

const char* const rule = "------------------------------------------------";

// Processor time as std::clock counts it, not wall-clock time.
double seconds_since(std::clock_t start) {
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void print_solution(const std::vector<bdd>& path, const variable_map& variables0) {
    std::cout << rule << std::endl;
    std::cout << "-              validation                      -" << std::endl;
    std::cout << rule << std::endl;
    std::cout << "iteration\n";
    std::string row;
    for (std::size_t i = 0; i < path.size(); ++i) {
        row.clear();
        append_right(row, std::to_string(i), 5);
        row.append(8, ' ');
        row += assignment_string(path[i], variables0);
        row += '\n';
        std::cout << row;
    }
}

} // namespace

void solve_reach(const parse_result& record, const std::string& file_name,
                 bool stop_at_solution, bool backtracking, bool on_disk) {
    const bdd initial_state = record.initial_state;
    const state_parts final_state(record.final_parts);
    const variable_map variables0 = record.builder.variables0;
    const variable_map variables1 = record.builder.variables1;

    std::unique_ptr<ReachAlgorithm> solver;
    if (on_disk)
        solver = std::make_unique<DiskAlgorithm>(initial_state, bddfalse, final_state, variables0,
                                                 variables1, std::cout, file_name);
    else
        solver = std::make_unique<MemoryAlgorithm>(initial_state, bddfalse, final_state, variables0,
                                                   variables1, std::cout);
    // Both solvers are constructed with bddfalse in the relation's place; the real relation
    // arrives here, so this has to come before run.
    solver->use_transition_parts(record.transition_parts);

    korvel::package::block_every_variable();

    std::cout << "  variables: ";
    print_variable_names(variables0);
    std::cout << "\n";
    std::cout << rule << std::endl;
    std::cout << "-              reach algorithm                 -" << std::endl;
    std::cout << rule << std::endl;
    std::cout << "iteration     bdd size     # reachable states" << std::endl;

    // The clock starts after the solver has taken its parts, so that setup is not in the solving
    // time.
    std::clock_t start = std::clock();
    const bdd reached_final = solver->run(stop_at_solution);
    std::cout << "\n";
    const double solving_seconds = seconds_since(start);

    double backtracking_seconds = 0;
    if (backtracking) {
        start = std::clock();
        // The cast is to a reference, so a solver that does not derive from
        // ReachAlgorithmBacktrack raises std::bad_cast instead of giving a null pointer.
        std::vector<bdd> path =
            dynamic_cast<ReachAlgorithmBacktrack&>(*solver).backtrack(final_state);
        // Taken before the check and the printing, which are not part of the backtracking time.
        backtracking_seconds = seconds_since(start);
        // An empty path is passed over here because check_solution would report it as an error.
        if (!path.empty()) {
            if (solver->check_solution(initial_state, final_state, path))
                print_solution(path, variables0);
            else
                std::cout << "Internal Error: the computed solution is incorrect!" << std::endl;
        }
    }

    std::cout << std::endl;
    // Counted from the monolithic relation where the solver has it, else
    // from the parts as read: smaller than clusters, so each variable is
    // sooner found in one part only.
    const std::vector<bdd> relation = solver->transition_clusters();
    std::cout << "number of possible transitions   : "
              << transition_count_text(relation.size() == 1 ? relation : record.transition_parts, variables0,
                                       variables1)
              << std::endl;
    // Counted over the current-state variables alone, whereas transitions are counted over both
    // copies.
    std::cout << "number of reachable final states : "
              << model_counter(counted_levels(variables0)).count_text(reached_final) << std::endl;
    std::cout << solving_seconds << " seconds elapsed for solving reach problem" << std::endl;
    if (backtracking)
        std::cout << backtracking_seconds << " seconds elapsed for backtracking solution\n"
                  << std::endl;
    // Success means that run returned a nonempty set, whether or not a path was asked for.
    std::cout << (reached_final == bddfalse ? "REACH FAILED\n" : "REACH SUCCEEDED\n");
}

} // namespace sat
