#include "formula/assignments.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <vector>

namespace sat {

assignment_count count_assignments(const bdd& f, const variable_map& vars) {
    const int unnamed = bdd_varnum() - static_cast<int>(vars.size());
    return assignment_count(exact_satcount(f), power_of_two(unnamed));
}

namespace {

// Where a cube takes each variable: for every variable on its path, whether
// the path takes the 1-edge. Variables off the path are free.
struct cube_values {
    std::vector<bool> on_path, one;
};

cube_values values_of(const bdd& cube) {
    const auto count = static_cast<std::size_t>(bdd_varnum());
    cube_values values{std::vector<bool>(count, false), std::vector<bool>(count, false)};
    for (bdd node = cube; node != bddtrue && node != bddfalse;) {
        const auto var = static_cast<std::size_t>(bdd_var(node));
        const bool takes_one = bdd_low(node) == bddfalse;
        values.on_path[var] = true;
        values.one[var] = takes_one;
        node = takes_one ? bdd_high(node) : bdd_low(node);
    }
    return values;
}

// The satone path, and when there is more than one assignment, every map
// variable the path leaves free set to 1. Narrowing the cube by one
// variable at a time would rebuild it per variable, quadratic in the number
// of variables; the free ones are conjoined bottom-up instead (each step
// puts one node on top) and joined to the path once.
bdd pick_counted(const bdd& f, const variable_map& vars, const assignment_count& count) {
    const bdd picked = bdd_satone(f);
    if (!(count > 1)) return picked;
    const cube_values path = values_of(picked);
    std::vector<int> free_numbers;
    for (const auto& entry : vars)
        if (!path.on_path[static_cast<std::size_t>(entry.second)]) free_numbers.push_back(entry.second);
    std::sort(free_numbers.begin(), free_numbers.end(), std::greater<int>());
    bdd free_ones = bddtrue;
    for (const int number : free_numbers) free_ones = bdd_ithvar(number) & free_ones;
    return picked & free_ones;
}

} // namespace

bdd pick_assignment(const bdd& f, const variable_map& vars) {
    return pick_counted(f, vars, count_assignments(f, vars));
}

std::string assignment_string(const bdd& f, const variable_map& vars) {
    const assignment_count count = count_assignments(f, vars);
    if (!(count > 0)) return {};
    // A variable the cube leaves free reads as 1.
    const cube_values values = values_of(pick_counted(f, vars, count));
    std::string digits;
    digits.reserve(vars.size());
    for (const auto& entry : vars.by_index()) {
        const auto number = static_cast<std::size_t>(entry.first);
        digits += values.on_path[number] && !values.one[number] ? '0' : '1';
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
