// Validation of a filled record: the formulas a logic needs, and REACH
// state sets that must not depend on next-state variables.

#include <stdexcept>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "reader_support.h"

namespace {

using reader_test::read_text;
using sat::parse_result;

using validation = bdd_package_test;

// The message validate raises for the record of text, or "" when it passes.
std::string validate_text(const std::string& text) {
    parse_result record;
    const std::string read_error = read_text(text, record);
    if (!read_error.empty()) return "read: " + read_error;
    try {
        record.validate();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST_F(validation, reach_state_sets_must_not_depend_on_next_state_variables) {
    struct row {
        std::string variables, initial, final_state, message;
    };
    const std::vector<row> rows = {
        {"p q", "(and (not p) (not q))", "(and p0 q0)", ""},
        {"p q", "p", "(and p0 (not p1))", "final state depends on next-state variable p1!"},
        // The lowest variable number is named, not the first in the text.
        {"p q", "(and q1 (not p) p1)", "p", "initial state depends on next-state variable p1!"},
        {"p q", "q1", "p1", "initial state depends on next-state variable q1!"},
        // Mentioned without being depended on.
        {"p q", "(or q1 (not q1))", "(and p (xor p1 p1))", ""},
        {"p q", "(and p (implies q1 q1))", "(iff q1 q1)", ""},
        // A declared s1 wins over the suffix reading; its next copy is s11.
        {"s s1", "s1", "s11", "final state depends on next-state variable s11!"},
        {"s s1", "(and s0 s10)", "(not s1)", ""},
        {"x[1] $y", "x[1]", "(or $y1 x[1])", "final state depends on next-state variable $y1!"},
        // The final states' parts are judged by their conjunction, which can
        // lose a part's dependence.
        {"p q", "p", "(and p1 (not p1))", ""},
        {"p q", "p", "(and (or q1 p) p)", ""},
        {"p q", "p", "(and (or p1 q) q (iff q1 p))", "final state depends on next-state variable q1!"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.initial + " / " + r.final_state);
        restart_package();
        EXPECT_EQ(validate_text("(benchmark b :logic REACH :variables (" + r.variables + ") :initial_state " +
                                r.initial + " :transition_relation true :final_state " + r.final_state + ")"),
                  r.message);
    }
}

TEST_F(validation, missing_formulas_are_reported_before_state_sets_are_looked_at) {
    EXPECT_EQ(validate_text("(benchmark b :logic REACH :variables (p) :initial_state p1 :final_state p1)"),
              "no transition relation defined!");
    restart_package();
    EXPECT_EQ(validate_text("(benchmark b :logic SAT :variables (p) :formula p :final_state p)"), "");
    restart_package();
    EXPECT_EQ(validate_text("(benchmark b :logic SAT :variables (p))"), "no formula defined!");
}

} // namespace
