// libFuzzer entry point that checks answers, not only crashes. The bytes
// are decoded into a small SAT or REACH problem file (random_problem.h),
// which goes through korvel's reader, validation and solver; the printed
// report is then compared with an independent evaluation of the file's
// formulas (formula_value.h) over every assignment (differential_check.h):
//
// - SAT: the node count, the number of models, and the printed model
//   satisfies the formula;
// - REACH: explicit breadth-first search over all states, with the relation
//   evaluated per pair of states: the node and reachable counts of every
//   table row, the transition count, the reachable final states, the
//   verdict, and a path whose length is the distance to the nearest final
//   state and whose every printed step is a transition; with and without
//   stopping at the first solution; and the same report, byte for byte
//   but the seconds, when the parts of the relation and of the final
//   states are kept apart as clusters of their own instead of being
//   conjoined;
// - an initial or final state that depends on a next-state copy is refused
//   with the message naming the lowest such variable.
//
// Any difference prints the problem and the report and traps. The package
// is started afresh for every input, small, so that it grows and collects
// garbage while it solves; its errors are findings too.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <bdd.h>

#include "differential_check.h"
#include "random_problem.h"
#include "reach/image_input.h"
#include "package/start.h"
#include "reach/relation_clusters.h"
#include "reach/solve_reach.h"
#include "reader/read_problem.h"
#include "sat/solve_sat.h"

namespace {

using differential::finding;
using differential::random_problem;

struct package_error {
    int code;
};

void throw_package_error(int code) { throw package_error{code}; }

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

void solve_and_compare(const random_problem& problem) {
    sat::parse_result record;
    std::istringstream input(problem.text);
    std::string error;
    try {
        sat::read_problem(input, "fuzz.txt", sat::blank_skipper(';'), record);
    } catch (const std::runtime_error& read_error) {
        finding(problem, read_error.what(), "a well-formed problem was refused by the reader");
    }
    const std::string expected_error = problem.reach ? differential::expected_validation(problem) : "";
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
        differential::check_reach(problem, report);
    else
        differential::check_sat(problem, report);
    if (!problem.reach) return;

    const int cluster_limit = sat::default_cluster_limit();
    sat::set_default_cluster_limit(0);
    const std::string from_parts = solve(problem, record);
    sat::set_default_cluster_limit(cluster_limit);
    if (!differential::same_but_seconds(from_parts, report))
        finding(problem, report + "\n=== report from parts:\n" + from_parts,
                "the parts of the relation and the final states give another report");
}

constexpr int initial_nodes = 100;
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
