// libFuzzer entry point: any bytes, read as a problem file into a fresh
// record and validated; a SAT record is solved as well, and so is a REACH
// record over a few variables, into a discarded stream.
//
// The BDD package is process-wide, so every input gets a package of its
// own. Its errors ("Unknown variable", "Trying to decrease the number of
// variables", a full node table) end the process in korvel; here they end
// only the input. The handler throws: after the handler, BuDDy's error
// function returns to the failed operation, which goes on with half-made
// results. Thrown instead, the error abandons the operation: the nodes it
// made so far are unreferenced and the package resets its operation state
// when the next one starts, so the record's handles can still be released,
// and the package is ended and started again for the next input. (BuDDy is
// C built with unwind tables, so the exception passes through its frames.)

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <bdd.h>

#include "package/start.h"
#include "reach/solve_reach.h"
#include "reader/read_problem.h"
#include "sat/solve_sat.h"

namespace {

struct package_error {
    int code;
};

void throw_package_error(int code) { throw package_error{code}; }

// A node table small enough to grow often (most inputs need a few dozen
// nodes, and a package started larger spent the target's time filling
// tables it never used); the cap turns a formula whose
// BDD explodes into the package's node-table error instead of a slow or
// huge input. The caches grow with the table, an entry per node: the
// package's operations lean on them, and with a fixed hundred entries
// combining two parity chains of a few hundred variables (a 5,000-node
// result) redid its subproblems over and over, for minutes. A fixed large
// cache costs its size at every collection of the small table.
constexpr int initial_nodes = 100;
constexpr int nodes_per_cache_entry = 1;
constexpr int node_cap = 1 << 18;
constexpr int placeholder_cache_size = 10;

// A fixpoint may take one iteration per state: with at most this many
// state variables a REACH run ends in at most 2^6 iterations.
constexpr std::size_t reach_variable_cap = 6;

class discard_output {
public:
    discard_output() : saved_(std::cout.rdbuf(nullptr)) {}
    ~discard_output() { std::cout.rdbuf(saved_); }
    discard_output(const discard_output&) = delete;
    discard_output& operator=(const discard_output&) = delete;

private:
    std::streambuf* saved_;
};

void read_and_solve(const std::string& text) {
    sat::parse_result record;
    std::istringstream input(text);
    try {
        sat::read_problem(input, "fuzz.txt", sat::blank_skipper(';'), record);
        record.validate();
        discard_output quiet;
        if (record.logic == "SAT")
            sat::solve_sat(record);
        else if (record.logic == "REACH" && record.builder.variables.size() <= reach_variable_cap)
            sat::solve_reach(record, "fuzz.txt", /*stop_at_solution=*/false,
                             /*backtracking=*/true, /*on_disk=*/false);
    } catch (const std::runtime_error&) {
        // Syntax and validation errors are answers, not findings.
    } catch (const package_error&) {
        // The record's handles are released here, while the package runs.
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The caches start tiny: setting the ratio sizes them at once, and
    // filling them twice stood out in the target's profile.
    if (bdd_init(initial_nodes, placeholder_cache_size) < 0) __builtin_trap();
    bdd_setcacheratio(nodes_per_cache_entry);
    bdd_error_hook(throw_package_error);
    bdd_gbc_hook(nullptr);
    bdd_setmaxnodenum(node_cap);

    read_and_solve(std::string(reinterpret_cast<const char*>(data), size));

    // Back to a handler that returns, so that ending the package cannot throw.
    bdd_error_hook(nullptr);
    korvel::package::shut_down();
    return 0;
}
