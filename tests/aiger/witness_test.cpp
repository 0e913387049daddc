// korvel's report read back, and the witness made from it through a
// written circuit that is not the file's: inputs and latches in another
// order, a latch merged into the opposite of another, one merged into a
// constant, one dropped, and a named gate among the state variables.

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/answering/read_report.h"
#include "aiger/answering/witness.h"
#include "aiger/reading/read_aiger.h"

namespace {

using namespace korvel::aiger;

const char* const banner =
    "korvel parameters:\n  formula file:       c.txt\n  bdd node number:    1000000\n"
    "  bdd cache size:     10000\n  stop at solution:   yes\n\n";
const char* const rule = "------------------------------------------------\n";

std::string validation(const std::vector<std::string>& rows) {
    std::string text = std::string(rule) + "-              validation                      -\n" + rule + "iteration\n";
    for (std::size_t k = 0; k < rows.size(); ++k) text += "    " + std::to_string(k) + "        " + rows[k] + "\n";
    return text;
}

std::string report(const std::string& variables, const std::string& path, const std::string& verdict) {
    return std::string(banner) + "  variables: " + variables + "\n\n" + rule +
           "-              reach algorithm                 -\n" + rule +
           "iteration     bdd size     # reachable states\n    0               2                 2\n\n" + path +
           "\nnumber of possible transitions   : 16\n" + verdict + "\n";
}

reach_report read(const std::string& text) {
    std::istringstream in(text);
    return read_report(in);
}

TEST(aiger_witness, korvels_report_gives_verdict_variables_and_path) {
    // korvel wraps a long list of variables, up to a blank line.
    const std::string names = "a_long_latch_name_0_ a_long_latch_name_1_ a_long_latch_name_2_ next_line_";
    std::string text = report(names, validation({"0000", "1011"}), "REACH SUCCEEDED");
    text.replace(text.find(" next_line_"), 1, "\n");
    const reach_report r = read(text);
    EXPECT_TRUE(r.reached);
    EXPECT_EQ(r.variables, (std::vector<std::string>{"a_long_latch_name_0_", "a_long_latch_name_1_",
                                                     "a_long_latch_name_2_", "next_line_"}));
    EXPECT_EQ(r.path, (std::vector<std::string>{"0000", "1011"}));

    const reach_report failed = read(report("p q", "", "REACH FAILED"));
    EXPECT_FALSE(failed.reached);
    EXPECT_TRUE(failed.path.empty());
}

TEST(aiger_witness, a_report_without_a_verdict_is_refused) {
    const std::string whole = report("p q", validation({"00", "11"}), "REACH SUCCEEDED");
    struct refused {
        std::string name, text, message;
    } cases[] = {
        {"empty", "\n\n", "the report is empty"},
        {"cut short in the path", whole.substr(0, whole.find("    1        11")),
         "the report ends without a verdict: korvel's run was cut short"},
        {"korvel's error", std::string(banner) + "parse error: Unknown logic \n",
         "korvel ended with an error, not a verdict: parse error: Unknown logic"},
        {"the package's error, read with stderr", whole.substr(0, whole.find("    1 ")) + "BDD error: Out of memory\n",
         "korvel ended with an error, not a verdict: BDD error: Out of memory"},
        {"a SAT report", std::string(banner) + "validation:\n01\n\nSATISFIABLE\n",
         "the report is on a SAT problem, not on a REACH problem"},
        {"a path korvel found wrong",
         report("p q", "Internal Error: the computed solution is incorrect!\n", "REACH SUCCEEDED"),
         "korvel found the path it computed incorrect: no witness to give"},
        {"a success without its path", report("p q", "", "REACH SUCCEEDED"),
         "the report says a bad state is reachable but shows no path to it"},
        {"a row too short", report("p q", validation({"00", "1"}), "REACH SUCCEEDED"),
         "the report's path is malformed at state 1: expected its number and 2 digits 0 or 1"},
        {"rows out of order", report("p q", validation({"00", "11"}), "REACH SUCCEEDED").replace(
                                  whole.find("    1 "), 5, "    2"),
         "the report's path is malformed at state 1: expected its number and 2 digits 0 or 1"},
        {"no variables line", "REACH FAILED\n",
         "the report names no variables: it is not korvel's report on a REACH problem"},
    };
    for (const refused& c : cases) {
        try {
            read(c.text);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const report_error& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

// The file: inputs a, b; latches x (from 0, takes a), y (from 1, takes not
// a: always not x), z (open, keeps its value, read by nothing), w (from 0,
// takes g9 = not y and b), v (from 1, stays 1), u (open, keeps its value).
// Bad: w and u; constraint: not (a and b). Shortest path: u from 1, a, then
// b, then w is set at step 2.
const char* const file_text =
    "aag 11 2 6 0 3 1 1\n2\n4\n6 2 0\n8 3 1\n10 10 10\n12 18 0\n14 1 1\n16 16 16\n22\n21\n"
    "18 9 4\n20 2 4\n22 12 16\n";

// The written circuit: inputs b, a; latches w, u, x; gates x and b, a and
// b, w and u. y is not x, v is true, z is gone.
problem_layout simplified_layout() {
    problem_layout layout;
    model& c = layout.written.circuit;
    c = read_aiger("aag 8 2 3 0 3 1 1\n2\n4\n6 12 0\n8 8 8\n10 4 0\n16\n15\n12 10 2\n14 4 2\n16 6 8\n", "circuit");
    c.input_origin = {1, 0};
    c.latch_origin = {3, 5, 0};
    layout.written.properties = {16};
    layout.written.image = {0, 4, 2, 10, 11, no_literal, 6, 1, 8, 12, 14, 16};
    layout.written.simplified = true;
    // A named gate among the state variables, whose value means nothing.
    layout.names = {"x", "g9_", "b", "a", "w", "u"};
    layout.variables = {5, 6, 1, 2, 3, 4};
    return layout;
}

const std::vector<std::string> declared = {"x", "g9_", "b", "a", "w", "u"};

reach_report reached(const std::vector<std::string>& path) { return {true, declared, path}; }

TEST(aiger_witness, speaks_of_the_files_own_latches_and_inputs) {
    const model file = read_aiger(file_text, "file");
    const aiger_witness w = witness_of(file, simplified_layout(), {0}, reached({"010101", "111001", "000011"}));
    std::ostringstream out;
    write_witness(w, out);
    // x y z w v u: 0, not x, 0 for the dropped open latch, 0, 1, u as
    // korvel chose it; inputs a b per step.
    EXPECT_EQ(out.str(), "1\nb0\n010011\n10\n01\n00\n.\n");

    // The same path with the variables declared in another order, as the
    // order pass may write them: the same witness.
    const reach_report reordered{true, {"u", "a", "x", "w", "b", "g9_"}, {"110001", "101011", "100100"}};
    std::ostringstream again;
    write_witness(witness_of(file, simplified_layout(), {0}, reordered), again);
    EXPECT_EQ(again.str(), out.str());
}

TEST(aiger_witness, a_path_the_file_does_not_follow_is_refused) {
    const model file = read_aiger(file_text, "file");
    struct refused {
        std::string name;
        reach_report report;
        std::string message;
    } cases[] = {
        {"b never set", reached({"010101", "110001", "000011"}),
         "the report's path does not lead the file to bad-state property 0: a report on another problem?"},
        {"a and b together", reached({"011101", "111001", "000011"}),
         "the report's path breaks constraint 0 of the file at step 0: a report on another problem?"},
        {"other variables", {true, {"x", "g9_", "b", "a", "w"}, {"01010"}},
         "the report is on another problem (other conversion options?): it declares 5 variables, the conversion 6"},
        {"a variable renamed", {true, {"x", "g9_", "c", "a", "w", "u"}, {"010101"}},
         "the report is on another problem (other conversion options?): its variable 3, c, is not the conversion's"},
        {"a variable twice", {true, {"x", "g9_", "b", "a", "w", "x"}, {"010101"}},
         "the report is on another problem (other conversion options?): its variable 6, x, is not the conversion's"},
    };
    for (const refused& c : cases) {
        try {
            witness_of(file, simplified_layout(), {0}, c.report);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const witness_error& e) {
            EXPECT_EQ(e.what(), c.message) << c.name;
        }
    }
}

TEST(aiger_witness, no_reachable_bad_state_names_the_properties) {
    const model file = read_aiger(file_text, "file");
    std::ostringstream out;
    write_witness(witness_of(file, simplified_layout(), {0}, {false, declared, {}}), out);
    EXPECT_EQ(out.str(), "0\nb0\n.\n");
}

} // namespace
