#include "formula/assignments.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "formula/exact_count.h"
#include "formula/variable_cube.h"
#include "formula/variable_support.h"

namespace sat {

namespace {

// Where a cube takes each variable: for every variable on its path, whether
// the path takes the 1-edge. Variables off the path are free.
struct cube_values {
    std::vector<bool> on_path, one;
};

// Raw node numbers: the caller holds the cube, and walking it makes no
// nodes, so none of them can be collected meanwhile.
cube_values values_of(const bdd& cube) {
    const auto count = static_cast<std::size_t>(bdd_varnum());
    cube_values values{std::vector<bool>(count, false), std::vector<bool>(count, false)};
    for (int node = cube.id(); node > 1;) {
        const auto var = static_cast<std::size_t>(bdd_var(node));
        const bool takes_one = bdd_low(node) == 0;
        values.on_path[var] = true;
        values.one[var] = takes_one;
        node = takes_one ? bdd_high(node) : bdd_low(node);
    }
    return values;
}

// Whether f depends on a variable that vars does not name.
bool depends_outside(const bdd& f, const variable_map& vars) {
    const std::vector<bool> tested = variables_tested(f);
    const std::vector<int>& numbers = vars.numbers();
    for (std::size_t var = 0; var < tested.size(); ++var)
        if (tested[var] && !std::binary_search(numbers.begin(), numbers.end(), static_cast<int>(var))) return true;
    return false;
}

} // namespace

// The satone path, and when there is more than one assignment, every map
// variable the path leaves free set to 1. With no free map variable the two
// coincide. A free one means more than one assignment unless f depends on
// variables outside the map (then its count may be a fraction), so only
// then is the count needed.
// The free ones are conjoined into one cube and joined to the path once:
// narrowing the path by one variable at a time would rebuild it per variable.
bdd pick_assignment(const bdd& f, const variable_map& vars) {
    const bdd picked = bdd_satone(f);
    if (picked == bddfalse) return picked;
    const cube_values path = values_of(picked);
    std::vector<int> free_numbers;
    for (const int number : vars.numbers())
        if (!path.on_path[static_cast<std::size_t>(number)]) free_numbers.push_back(number);
    if (free_numbers.empty()) return picked;
    if (depends_outside(f, vars) && !(count_assignments(f, vars) > 1)) return picked;
    return picked & variable_cube(free_numbers);
}

std::string assignment_string(const bdd& f, const variable_map& vars) {
    if (f == bddfalse) return {};
    // A variable the cube leaves free reads as 1.
    const cube_values values = values_of(pick_assignment(f, vars));
    std::string digits;
    digits.reserve(vars.numbers().size());
    for (const int number : vars.numbers()) {
        const auto at = static_cast<std::size_t>(number);
        digits += values.on_path[at] && !values.one[at] ? '0' : '1';
    }
    return digits;
}

void print_assignment(const bdd& f, const variable_map& vars, std::ostream& out) {
    out << assignment_string(f, vars);
}

void print_assignment(const bdd& f, const variable_map& vars) {
    print_assignment(f, vars, std::cout);
}

void print_variable_names(const variable_map& vars, std::ostream& out) {
    std::string line;
    for (const auto& entry : vars.by_index()) {
        std::string candidate = line;
        if (!candidate.empty()) candidate += ' ';
        candidate += entry.second;
        if (line.size() > 70) {
            out << candidate << "\n";
            line.clear();
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) out << line << "\n";
}

void print_variable_names(const variable_map& vars) {
    print_variable_names(vars, std::cout);
}

} // namespace sat
