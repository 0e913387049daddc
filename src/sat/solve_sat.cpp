#include "sat/solve_sat.h"

#include <ctime>
#include <iostream>

#include "formula/assignments.h"
#include "formula/model_count.h"

namespace sat {

void solve_sat(const parse_result& record) {
    const variable_map& variables = record.builder.variables;
    std::cout << "\nvariables:\n";
    print_variable_names(variables);

    // The BDD was built while the file was read; only counting is timed.
    const std::clock_t start = std::clock();
    const bdd formula = record.formula;
    std::cout << "\nnumber of variables   : " << variables.size() << std::endl;
    const set_size size = model_counter(counted_levels(variables)).measure(formula);
    std::cout << "number of nodes       : " << size.nodes << "\n";
    std::cout << "number of validations : " << size.count << "\n\n";
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    std::cout << seconds << " seconds elapsed for solving sat problem" << std::endl;

    // Any model makes the count positive, whatever the variables it names.
    if (formula != bddfalse) {
        std::cout << "\nvalidation:\n";
        print_assignment(formula, variables);
        std::cout << "\n\nSATISFIABLE";
    } else {
        std::cout << "\nUNSATISFIABLE";
    }
}

} // namespace sat
