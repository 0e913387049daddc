#include "differential_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "formula_value.h"
#include "plain_text.h"

namespace differential {

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after label on the first line that starts with it, or "?".
std::string value_after(const std::vector<std::string>& lines, std::string_view label) {
    for (const std::string& line : lines)
        if (starts_with(line, label)) return line.substr(label.size());
    return "?";
}

// A row of 0/1 digits, digit k for variable k, as an assignment bit set.
bool read_assignment(const std::string& digits, std::size_t count, std::uint32_t& assignment) {
    if (digits.size() != count) return false;
    assignment = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (digits[k] != '0' && digits[k] != '1') return false;
        if (digits[k] == '1') assignment |= 1u << k;
    }
    return true;
}

// The number of inner nodes of the reduced ordered BDD of the function,
// variable 0 on top: one node per distinct subfunction that depends on its
// top variable. With the first i variables fixed, the subfunctions that
// depend on variable i are the nodes of level i. Each subfunction is kept
// as its own table, bit r for the assignment r of the remaining variables.
std::size_t node_count(const truth_table& table) {
    const int count = table.variables();
    std::size_t nodes = 0;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t length = std::uint64_t(1) << (count - i);
        const std::size_t words = length < 64 ? 1 : length / 64;
        // The subfunctions one after the other, and where those that
        // depend on variable i start.
        std::vector<std::uint64_t> subs((std::size_t(1) << i) * words, 0);
        std::vector<const std::uint64_t*> level;
        for (std::uint64_t fixed = 0; fixed < (std::uint64_t(1) << i); ++fixed) {
            std::uint64_t* sub = &subs[fixed * words];
            for (std::uint64_t rest = 0; rest < length; ++rest)
                if (table.at(fixed | rest << i)) sub[rest / 64] |= std::uint64_t(1) << (rest % 64);
            // Bits r and r + 1 differ only in variable i.
            bool depends = false;
            for (std::size_t w = 0; w < words; ++w) depends = depends || ((sub[w] >> 1 ^ sub[w]) & 0x5555555555555555u);
            if (depends) level.push_back(sub);
        }
        const auto less = [&](const std::uint64_t* a, const std::uint64_t* b) {
            return std::lexicographical_compare(a, a + words, b, b + words);
        };
        const auto same = [&](const std::uint64_t* a, const std::uint64_t* b) { return std::equal(a, a + words, b); };
        std::sort(level.begin(), level.end(), less);
        nodes += std::unique(level.begin(), level.end(), same) - level.begin();
    }
    return nodes;
}

// Sets of states as bit sets over the at most 2^6 states.
using state_set = std::uint64_t;

int count_of(state_set set) { return __builtin_popcountll(set); }

std::size_t node_count(state_set set, int count) {
    truth_table table(count);
    for (std::uint64_t s = 0; s < table.size(); ++s)
        if (set >> s & 1) table.set(s);
    return node_count(table);
}

} // namespace

void finding(const random_problem& problem, const std::string& report, const std::string& what) {
    std::cerr << "\n=== differential finding: " << what << "\n=== problem:\n"
              << problem.text << "=== stop at solution: " << (problem.stop_at_solution ? "yes" : "no")
              << "\n=== report:\n"
              << report << "\n=== end\n";
    __builtin_trap();
}

void check_sat(const random_problem& problem, const std::string& report) {
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) finding(problem, report, what);
    };
    const int n = static_cast<int>(problem.names.size());
    const truth_table table =
        formula_value(problem.formula, [&](std::string_view name) { return variable_of(problem, name); }).table(n);
    const std::uint64_t models = table.count();

    const std::vector<std::string> lines = lines_of(report);
    check(same_text(value_after(lines, "number of variables   : "), std::to_string(n)), "number of variables");
    check(same_text(value_after(lines, "number of nodes       : "), std::to_string(node_count(table))),
          "number of nodes: expected " + std::to_string(node_count(table)));
    check(same_text(value_after(lines, "number of validations : "), std::to_string(models)),
          "number of models: expected " + std::to_string(models));
    const bool satisfiable = models > 0;
    check(!lines.empty() && same_text(lines.back(), satisfiable ? "SATISFIABLE" : "UNSATISFIABLE"), "verdict");
    std::size_t at = 0;
    while (at < lines.size() && !same_text(lines[at], "validation:")) ++at;
    check((at < lines.size()) == satisfiable, "model printed exactly when satisfiable");
    if (!satisfiable) return;
    std::uint32_t model = 0;
    check(at + 1 < lines.size() && read_assignment(lines[at + 1], n, model), "model line");
    check(table.at(model), "the printed model does not satisfy the formula");
}

void check_reach(const random_problem& problem, const std::string& report) {
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) finding(problem, report, what);
    };
    const int n = static_cast<int>(problem.names.size());
    const std::uint32_t states = 1u << n;
    const auto variable = [&](std::string_view name) { return variable_of(problem, name); };
    // Over both copies: a valid initial or final state may still name a
    // next copy it does not depend on. State s is assignment s, with every
    // next copy false.
    const truth_table initial = formula_value(problem.initial_state, variable).table(2 * n);
    const truth_table transition = formula_value(problem.transition_relation, variable).table(2 * n);
    const truth_table final_state = formula_value(problem.final_state, variable).table(2 * n);

    state_set init = 0, final_set = 0;
    for (std::uint32_t s = 0; s < states; ++s) {
        if (initial.at(s)) init |= state_set(1) << s;
        if (final_state.at(s)) final_set |= state_set(1) << s;
    }
    // The pair (s, t) is the assignment with s on the current copies and t
    // on the next ones.
    std::vector<state_set> successors(states, 0);
    for (std::uint32_t s = 0; s < states; ++s)
        for (std::uint32_t t = 0; t < states; ++t)
            if (transition.at(s | t << n)) successors[s] |= state_set(1) << t;
    const std::uint64_t transitions = transition.count();

    // Layer i holds every state reachable in at most i transitions; the last
    // layer is the fixpoint. distance is the first layer with a final state.
    std::vector<state_set> layers{init};
    for (;;) {
        state_set next = layers.back();
        for (std::uint32_t s = 0; s < states; ++s)
            if (layers.back() >> s & 1) next |= successors[s];
        if (next == layers.back()) break;
        layers.push_back(next);
    }
    int distance = -1;
    for (std::size_t i = 0; i < layers.size() && distance < 0; ++i)
        if (layers[i] & final_set) distance = static_cast<int>(i);
    const std::size_t rows = problem.stop_at_solution && distance >= 0 ? distance + 1 : layers.size();

    const std::vector<std::string> lines = lines_of(report);
    std::size_t at = 0;
    while (at < lines.size() && !same_text(lines[at], "iteration     bdd size     # reachable states")) ++at;
    check(at < lines.size(), "iteration table header");
    ++at;
    for (std::size_t i = 0; i < rows; ++i, ++at) {
        char row[80];
        std::snprintf(row, sizeof row, "%5d         %7d         %9d", int(i), int(node_count(layers[i], n)),
                      count_of(layers[i]));
        check(at < lines.size() && same_text(lines[at], row), "iteration row " + std::to_string(i) + ": expected\n" + row);
    }
    check(at < lines.size() && lines[at].empty(), "iteration table ends after " + std::to_string(rows) + " rows");

    check(same_text(value_after(lines, "number of possible transitions   : "), std::to_string(transitions)),
          "number of transitions: expected " + std::to_string(transitions));
    const int reached_final = count_of(layers[rows - 1] & final_set);
    check(same_text(value_after(lines, "number of reachable final states : "), std::to_string(reached_final)),
          "number of reachable final states: expected " + std::to_string(reached_final));
    check(!lines.empty() && same_text(lines.back(), distance >= 0 ? "REACH SUCCEEDED" : "REACH FAILED"), "verdict");
    check(same_text(value_after(lines, "Internal Error"), "?"), "the solver's own check failed");

    std::size_t path_at = at;
    while (path_at < lines.size() && !same_text(lines[path_at], "iteration")) ++path_at;
    check((path_at < lines.size()) == (distance >= 0), "path printed exactly when a final state is reachable");
    if (distance < 0) return;
    std::uint32_t previous = 0;
    for (int i = 0; i <= distance; ++i) {
        const std::string line = path_at + 1 + i < lines.size() ? lines[path_at + 1 + i] : "";
        std::uint32_t state = 0;
        const std::string index = std::to_string(i);
        check(line.size() == 13 + std::size_t(n) && line.substr(0, 5) == std::string(5 - index.size(), ' ') + index &&
                  line.substr(5, 8) == "        " && read_assignment(line.substr(13), n, state),
              "path row " + index);
        if (i == 0) check(init >> state & 1, "the path starts outside the initial states");
        if (i > 0) check(successors[previous] >> state & 1, "path step " + index + " is no transition");
        previous = state;
    }
    check(final_set >> previous & 1, "the path ends outside the final states");
    const std::size_t after_path = path_at + 2 + distance;
    check(after_path < lines.size() && lines[after_path].empty(), "the path has " + std::to_string(distance + 1) +
                                                                      " rows");
}

std::string expected_validation(const random_problem& problem) {
    const int n = static_cast<int>(problem.names.size());
    const auto variable = [&](std::string_view name) { return variable_of(problem, name); };
    const struct {
        const std::string* text;
        const char* what;
    } sets[] = {{&problem.initial_state, "initial state"}, {&problem.final_state, "final state"}};
    for (const auto& set : sets) {
        const truth_table table = formula_value(*set.text, variable).table(2 * n);
        // In BDD order the next copy of name k comes before the copies of
        // name k + 1, so the lowest next copy is the one of the lowest k.
        for (int k = 0; k < n; ++k)
            if (table.depends_on(n + k))
                return std::string(set.what) + " depends on next-state variable " + problem.names[k] + "1!";
    }
    return "";
}

bool same_but_seconds(const std::string& report, const std::string& other) {
    // Walked in place: the reports are compared at every REACH input.
    const auto masked = [](std::string_view line) {
        const std::size_t seconds = find_text(line, " seconds");
        return seconds == std::string_view::npos ? line : line.substr(seconds);
    };
    const std::string_view a = report, b = other;
    std::size_t i = 0, j = 0;
    for (;;) {
        if (i >= a.size() || j >= b.size()) return i >= a.size() && j >= b.size();
        const std::size_t end_a = std::min(a.find('\n', i), a.size());
        const std::size_t end_b = std::min(b.find('\n', j), b.size());
        if (!same_text(masked(a.substr(i, end_a - i)), masked(b.substr(j, end_b - j)))) return false;
        i = end_a + 1;
        j = end_b + 1;
    }
}

} // namespace differential
