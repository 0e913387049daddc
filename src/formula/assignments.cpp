#include "formula/assignments.h"

#include <iostream>

namespace sat {

assignment_count count_assignments(const bdd& f, const variable_map& vars) {
    const int unnamed = bdd_varnum() - static_cast<int>(vars.size());
    return assignment_count(exact_satcount(f), power_of_two(unnamed));
}

namespace {

bdd pick_counted(const bdd& f, const variable_map& vars, const assignment_count& count) {
    bdd picked = bdd_satone(f);
    if (count > 1) {
        for (const auto& entry : vars) {
            bdd narrowed = picked & bdd_ithvar(entry.second);
            if (narrowed != bddfalse) picked = narrowed;
        }
    }
    return picked;
}

} // namespace

bdd pick_assignment(const bdd& f, const variable_map& vars) {
    return pick_counted(f, vars, count_assignments(f, vars));
}

std::string assignment_string(const bdd& f, const variable_map& vars) {
    const assignment_count count = count_assignments(f, vars);
    if (!(count > 0)) return {};
    const bdd picked = pick_counted(f, vars, count);
    std::string digits;
    digits.reserve(vars.size());
    for (const auto& entry : vars.by_index())
        digits += (picked & bdd_ithvar(entry.first)) == bddfalse ? '0' : '1';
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
