// libFuzzer entry point that checks answers, not only crashes. The bytes
// are decoded into a small SAT or REACH problem file (random_problem.h),
// which goes through korvel's reader, validation and solver; the printed
// report is then compared with an independent evaluation of the file's
// formulas (formula_value.h) over every assignment:
//
// - SAT: the node count, the number of models, and the printed model
//   satisfies the formula;
// - REACH: explicit breadth-first search over all states, with the relation
//   evaluated per pair of states: the node and reachable counts of every
//   table row, the transition count, the reachable final states, the
//   verdict, and a path whose length is the distance to the nearest final
//   state and whose every printed step is a transition; with and without
//   stopping at the first solution; and the same report, byte for byte
//   but the seconds, when the relation's parts are kept apart as clusters
//   of their own instead of being conjoined;
// - an initial or final state that depends on a next-state copy is refused
//   with the message naming the lowest such variable.
//
// Any difference prints the problem and the report and traps. The package
// is started afresh for every input, small, so that it grows and collects
// garbage while it solves; its errors are findings too.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <bdd.h>

#include "formula_value.h"
#include "random_problem.h"
#include "reach/image_input.h"
#include "package/start.h"
#include "reach/relation_clusters.h"
#include "reach/solve_reach.h"
#include "reader/read_problem.h"
#include "sat/solve_sat.h"

namespace {

using differential::formula_value;
using differential::random_problem;

struct package_error {
    int code;
};

void throw_package_error(int code) { throw package_error{code}; }

[[noreturn]] void finding(const random_problem& problem, const std::string& report, const std::string& what) {
    std::cerr << "\n=== differential finding: " << what << "\n=== problem:\n"
              << problem.text << "=== stop at solution: " << (problem.stop_at_solution ? "yes" : "no")
              << "\n=== report:\n"
              << report << "\n=== end\n";
    __builtin_trap();
}

// Standard output and standard error go to strings while the solver runs.
class captured_output {
public:
    captured_output() : out_(std::cout.rdbuf(out_text_.rdbuf())), err_(std::cerr.rdbuf(err_text_.rdbuf())) {}
    ~captured_output() {
        std::cout.rdbuf(out_);
        std::cerr.rdbuf(err_);
    }
    captured_output(const captured_output&) = delete;
    captured_output& operator=(const captured_output&) = delete;
    std::string out() const { return out_text_.str(); }
    std::string err() const { return err_text_.str(); }

private:
    std::ostringstream out_text_, err_text_;
    std::streambuf* out_;
    std::streambuf* err_;
};

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after label on the first line that starts with it, or "?".
std::string value_after(const std::vector<std::string>& lines, const std::string& label) {
    for (const std::string& line : lines)
        if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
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

// The number of inner nodes of the reduced ordered BDD of a function of
// count variables, given as its table (bit k of the index is variable k,
// variable 0 on top): one node per distinct subfunction that depends on
// its top variable. With the first i variables fixed, the subfunctions that
// depend on variable i are the nodes of level i.
std::size_t node_count(const std::vector<bool>& table, int count) {
    std::size_t nodes = 0;
    for (int i = 0; i < count; ++i) {
        std::set<std::vector<bool>> level;
        for (std::size_t fixed = 0; fixed < (std::size_t(1) << i); ++fixed) {
            std::vector<bool> sub;
            for (std::size_t rest = 0; rest < (std::size_t(1) << (count - i)); ++rest)
                sub.push_back(table[fixed | rest << i]);
            bool depends = false;
            for (std::size_t r = 0; r < sub.size(); r += 2) depends = depends || sub[r] != sub[r + 1];
            if (depends) level.insert(sub);
        }
        nodes += level.size();
    }
    return nodes;
}

void check_sat(const random_problem& problem, const std::string& report) {
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) finding(problem, report, what);
    };
    const std::size_t n = problem.names.size();
    const formula_value formula(problem.formula, [&](const std::string& name) { return variable_of(problem, name); });
    long models = 0;
    std::vector<bool> table(std::size_t(1) << n);
    for (std::uint32_t a = 0; a < table.size(); ++a) {
        table[a] = formula(a);
        models += table[a];
    }

    const std::vector<std::string> lines = lines_of(report);
    check(value_after(lines, "number of variables   : ") == std::to_string(n), "number of variables");
    check(value_after(lines, "number of nodes       : ") == std::to_string(node_count(table, int(n))),
          "number of nodes: expected " + std::to_string(node_count(table, int(n))));
    check(value_after(lines, "number of validations : ") == std::to_string(models),
          "number of models: expected " + std::to_string(models));
    const bool satisfiable = models > 0;
    check(!lines.empty() && lines.back() == (satisfiable ? "SATISFIABLE" : "UNSATISFIABLE"), "verdict");
    std::size_t at = 0;
    while (at < lines.size() && lines[at] != "validation:") ++at;
    check((at < lines.size()) == satisfiable, "model printed exactly when satisfiable");
    if (!satisfiable) return;
    std::uint32_t model = 0;
    check(at + 1 < lines.size() && read_assignment(lines[at + 1], n, model), "model line");
    check(formula(model), "the printed model does not satisfy the formula");
}

// Sets of states as bit sets over the at most 2^6 states.
using state_set = std::uint64_t;

int count_of(state_set set) { return __builtin_popcountll(set); }

std::size_t node_count(state_set set, int count) {
    std::vector<bool> table(std::size_t(1) << count);
    for (std::size_t s = 0; s < table.size(); ++s) table[s] = set >> s & 1;
    return node_count(table, count);
}

void check_reach(const random_problem& problem, const std::string& report) {
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok) finding(problem, report, what);
    };
    const int n = static_cast<int>(problem.names.size());
    const std::uint32_t states = 1u << n;
    const auto variable = [&](const std::string& name) { return variable_of(problem, name); };
    const formula_value initial(problem.initial_state, variable);
    const formula_value transition(problem.transition_relation, variable);
    const formula_value final_state(problem.final_state, variable);
    const auto pair = [&](std::uint32_t from, std::uint32_t to) { return from | (to << n); };

    state_set init = 0, final_set = 0;
    for (std::uint32_t s = 0; s < states; ++s) {
        if (initial(s)) init |= state_set(1) << s;
        if (final_state(s)) final_set |= state_set(1) << s;
    }
    std::vector<state_set> successors(states, 0);
    long transitions = 0;
    for (std::uint32_t s = 0; s < states; ++s)
        for (std::uint32_t t = 0; t < states; ++t)
            if (transition(pair(s, t))) {
                successors[s] |= state_set(1) << t;
                ++transitions;
            }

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
    while (at < lines.size() && lines[at] != "iteration     bdd size     # reachable states") ++at;
    check(at < lines.size(), "iteration table header");
    ++at;
    for (std::size_t i = 0; i < rows; ++i, ++at) {
        char row[80];
        std::snprintf(row, sizeof row, "%5d         %7d         %9d", int(i), int(node_count(layers[i], n)),
                      count_of(layers[i]));
        check(at < lines.size() && lines[at] == row, "iteration row " + std::to_string(i) + ": expected\n" + row);
    }
    check(at < lines.size() && lines[at].empty(), "iteration table ends after " + std::to_string(rows) + " rows");

    check(value_after(lines, "number of possible transitions   : ") == std::to_string(transitions),
          "number of transitions: expected " + std::to_string(transitions));
    const int reached_final = count_of(layers[rows - 1] & final_set);
    check(value_after(lines, "number of reachable final states : ") == std::to_string(reached_final),
          "number of reachable final states: expected " + std::to_string(reached_final));
    check(!lines.empty() && lines.back() == (distance >= 0 ? "REACH SUCCEEDED" : "REACH FAILED"), "verdict");
    check(value_after(lines, "Internal Error") == "?", "the solver's own check failed");

    std::size_t path_at = at;
    while (path_at < lines.size() && lines[path_at] != "iteration") ++path_at;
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

// The message validation must give, or "" when the problem is valid: an
// initial or final state may not depend on a next-state copy. The sets are
// evaluated over both copies once, then each next copy is flipped.
std::string expected_validation(const random_problem& problem) {
    const int n = static_cast<int>(problem.names.size());
    const auto variable = [&](const std::string& name) { return variable_of(problem, name); };
    const struct {
        const std::string* text;
        const char* what;
    } sets[] = {{&problem.initial_state, "initial state"}, {&problem.final_state, "final state"}};
    for (const auto& set : sets) {
        const formula_value value(*set.text, variable);
        std::vector<bool> table(std::size_t(1) << (2 * n));
        for (std::uint32_t a = 0; a < table.size(); ++a) table[a] = value(a);
        // In BDD order the next copy of name k comes before the copies of
        // name k + 1, so the lowest next copy is the one of the lowest k.
        for (int k = 0; k < n; ++k)
            for (std::uint32_t a = 0; a < table.size(); ++a)
                if (table[a] != table[a ^ (1u << (n + k))])
                    return std::string(set.what) + " depends on next-state variable " + problem.names[k] + "1!";
    }
    return "";
}

// The report of solving the record, which must leave standard error empty.
std::string solve(const random_problem& problem, const sat::parse_result& record) {
    std::string report, diagnosis;
    {
        captured_output output;
        if (problem.reach)
            sat::solve_reach(record, "fuzz.txt", problem.stop_at_solution, /*backtracking=*/true,
                             /*on_disk=*/false);
        else
            sat::solve_sat(record);
        report = output.out();
        diagnosis = output.err();
    }
    if (!diagnosis.empty()) finding(problem, report + "\n(standard error) " + diagnosis, "standard error");
    return report;
}

// The report with the figure in front of every " seconds" left out.
std::string masked_seconds(const std::string& report) {
    std::string masked;
    for (const std::string& line : lines_of(report)) {
        const std::size_t seconds = line.find(" seconds");
        masked += (seconds == std::string::npos ? line : line.substr(seconds)) + "\n";
    }
    return masked;
}

void solve_and_compare(const random_problem& problem) {
    sat::parse_result record;
    std::istringstream input(problem.text);
    std::string error;
    try {
        sat::read_problem(input, "fuzz.txt", sat::blank_skipper(';'), record);
    } catch (const std::runtime_error& read_error) {
        finding(problem, read_error.what(), "a well-formed problem was refused by the reader");
    }
    const std::string expected_error = problem.reach ? expected_validation(problem) : "";
    try {
        record.validate();
    } catch (const std::runtime_error& validation_error) {
        error = validation_error.what();
    }
    if (error != expected_error) finding(problem, error, "validation: expected \"" + expected_error + "\"");
    if (!error.empty()) return;

    // Every iteration weighs the added states against the reached set, so
    // both image inputs meet the evaluator.
    sat::image_input::set_default_slow_image({});
    const std::string report = solve(problem, record);
    if (problem.reach)
        check_reach(problem, report);
    else
        check_sat(problem, report);
    if (!problem.reach) return;

    const int cluster_limit = sat::default_cluster_limit();
    sat::set_default_cluster_limit(0);
    const std::string from_parts = solve(problem, record);
    sat::set_default_cluster_limit(cluster_limit);
    if (masked_seconds(from_parts) != masked_seconds(report))
        finding(problem, report + "\n=== report from parts:\n" + from_parts,
                "the relation's parts give another report");
}

constexpr int initial_nodes = 1000;
constexpr int cache_size = 100;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    differential::byte_source bytes(data, size);
    const random_problem problem = differential::make_random_problem(bytes);

    if (bdd_init(initial_nodes, cache_size) < 0) __builtin_trap();
    bdd_error_hook(throw_package_error);
    bdd_gbc_hook(nullptr);
    try {
        solve_and_compare(problem);
    } catch (const package_error& error) {
        finding(problem, "", "BDD error " + std::to_string(error.code));
    }
    bdd_error_hook(nullptr);
    korvel::package::shut_down();
    return 0;
}
