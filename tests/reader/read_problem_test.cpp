// Reading problem texts: what the grammar accepts and the BDDs its actions
// build, and the positioned reports of what it rejects.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "reader_support.h"

namespace {

using reader_test::read_text;
using reader_test::report;
using sat::parse_result;

using reader = bdd_package_test;

// A SAT problem over a, b and c (variables 0, 1 and 2).
std::string sat_problem(const std::string& formula) {
    return "(benchmark t :logic SAT :variables (a b c) :formula " + formula + ")";
}

TEST_F(reader, formulas_become_the_bdds_of_their_connectives) {
    using make = std::function<bdd(bdd, bdd, bdd)>;
    const std::vector<std::pair<std::string, make>> rows = {
        {"a", [](bdd a, bdd, bdd) { return a; }},
        {"true", [](bdd, bdd, bdd) { return bddtrue; }},
        {"false", [](bdd, bdd, bdd) { return bddfalse; }},
        {"(and a b c)", [](bdd a, bdd b, bdd c) { return a & b & c; }},
        {"(or a b c)", [](bdd a, bdd b, bdd c) { return a | b | c; }},
        {"(xor a b c)", [](bdd a, bdd b, bdd c) { return a ^ b ^ c; }},
        {"(and a)", [](bdd a, bdd, bdd) { return a; }},
        {"(or b)", [](bdd, bdd b, bdd) { return b; }},
        {"(xor c)", [](bdd, bdd, bdd c) { return c; }},
        {"(implies a b)", [](bdd a, bdd b, bdd) { return bdd_imp(a, b); }},
        {"(implies b a)", [](bdd a, bdd b, bdd) { return bdd_imp(b, a); }},
        {"(iff a b)", [](bdd a, bdd b, bdd) { return bdd_biimp(a, b); }},
        {"(not (not a))", [](bdd a, bdd, bdd) { return a; }},
        {"(and true a)", [](bdd a, bdd, bdd) { return a; }},
        {"(or false a)", [](bdd a, bdd, bdd) { return a; }},
        {"(and false a)", [](bdd, bdd, bdd) { return bddfalse; }},
        {"(and a (or b (not c)) (implies c (xor a b)))",
         [](bdd a, bdd b, bdd c) { return a & (b | bdd_not(c)) & bdd_imp(c, a ^ b); }},
        // Keywords are plain prefixes of what follows them.
        {"(nota)", [](bdd a, bdd, bdd) { return bdd_not(a); }},
        {"(andb c)", [](bdd, bdd b, bdd c) { return b & c; }},
        {"(impliesa b)", [](bdd a, bdd b, bdd) { return bdd_imp(a, b); }},
        {"(and truec b)", [](bdd, bdd b, bdd c) { return c & b; }},
        // Annotations after the operands and on a parenthesised atom.
        {"(a :mark)", [](bdd a, bdd, bdd) { return a; }},
        {"( b :x {v} :y )", [](bdd, bdd b, bdd) { return b; }},
        {"(not a :note {x y} :other)", [](bdd a, bdd, bdd) { return bdd_not(a); }},
        {"(iff (a :n) b :p {\\} \\{ ;c\n})", [](bdd a, bdd b, bdd) { return bdd_biimp(a, b); }},
        // Blanks of every kind, and comments ended by LF, CR LF or CR.
        {"(and ; one\n a\tb\v\f; two\r\n(or\rc ; three\ra))", [](bdd a, bdd b, bdd c) { return a & b & (c | a); }},
    };
    for (const auto& [formula, expected] : rows) {
        SCOPED_TRACE(formula);
        restart_package();
        parse_result record;
        ASSERT_EQ(read_text(sat_problem(formula), record), "");
        EXPECT_TRUE(record.has_formula);
        EXPECT_TRUE(record.formula == expected(bdd_ithvar(0), bdd_ithvar(1), bdd_ithvar(2)));
        EXPECT_TRUE(record.operands.empty());
    }
}

TEST_F(reader, variable_names_keep_their_dollar_and_brackets_but_no_blanks) {
    parse_result record;
    const std::string text = "(benchmark t :logic SAT\n"
                             "  :variables (a $c x[1] y [ 1 : 2 ] z[1 2] $ d w.1'_ A0 $true x[0:10])\n"
                             "  :formula (and $ c y[1:2] (not $true) x [0 :1 0]))";
    ASSERT_EQ(read_text(text, record), "");
    const sat::variable_map::numbered_names expected = {{0, "a"},     {1, "$c"},    {2, "x[1]"}, {3, "y[1:2]"},
                                                 {4, "z[12]"}, {5, "$d"},    {6, "w.1'_"}, {7, "A0"},
                                                 {8, "$true"}, {9, "x[0:10]"}};
    EXPECT_EQ(record.builder.variables.by_index(), expected);
    EXPECT_EQ(bdd_varnum(), 10);
    EXPECT_TRUE(record.formula == (bdd_ithvar(1) & bdd_ithvar(3) & bdd_not(bdd_ithvar(8)) & bdd_ithvar(9)));
}

TEST_F(reader, reach_problem_fills_the_three_slots_over_both_copies) {
    parse_result record;
    const std::string text = "; a two-bit counter that must reach 11\n"
                             "(benchmark counter\n"
                             "  :logic REACH\n"
                             "  :variables (p q)\n"
                             "  :source {counter}\n"
                             "  :initial_state (and (not p) (not q))\n"
                             "  :transition_relation (and (iff p1 (not p0)) (iff q1 (xor q0 (and p0 true))))\n"
                             "  :final_state (and p q)\n"
                             ")\n";
    ASSERT_EQ(read_text(text, record), "");
    EXPECT_EQ(record.logic, "REACH");
    EXPECT_EQ(bdd_varnum(), 5);
    const bdd p0 = bdd_ithvar(0), p1 = bdd_ithvar(1), q0 = bdd_ithvar(2), q1 = bdd_ithvar(3);
    EXPECT_TRUE(record.initial_state == (bdd_not(p0) & bdd_not(q0)));
    EXPECT_TRUE(record.whole_transition_relation() == (bdd_biimp(p1, bdd_not(p0)) & bdd_biimp(q1, q0 ^ p0)));
    EXPECT_EQ(record.final_parts.size(), 2u);
    EXPECT_TRUE(record.whole_final_state() == (p0 & q0));
    EXPECT_TRUE(record.has_initial_state && record.has_transition_relation && record.has_final_state);
    EXPECT_FALSE(record.has_formula);
    EXPECT_NO_THROW(record.validate());
}

// The operands of the relation's or the final states' top-level and are
// kept apart as their parts; an and anywhere else is combined as usual.
TEST_F(reader, a_top_level_and_of_the_relation_or_final_state_gives_its_parts) {
    struct row {
        std::string relation;
        std::size_t parts;
    };
    const std::vector<row> rows = {
        {"(and (iff a1 b) (iff b1 a))", 2},
        {"(and (a1 :k) b1 (not a) :mark)", 3},
        {"(and (and a1 b1) a)", 2},
        {"(and a1)", 1},
        {"(or (and a1 b1) a)", 1},
        {"(not (and a1 b1))", 1},
        {"(implies (and a1 b1) a)", 1},
        {"(implies a (and a1 b1))", 1},
        {"(xor (and a1 b) (and b1 a) a)", 1},
        {"(iff a1 b)", 1},
        {"a1", 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.relation);
        restart_package();
        parse_result record;
        // The same formula read as an initial state gives the whole; read
        // only, not validated, a final state may test next-state copies.
        const std::string text = "(benchmark t :logic REACH :variables (a b) :initial_state " + r.relation +
                                 " :transition_relation " + r.relation + " :final_state " + r.relation + ")";
        ASSERT_EQ(read_text(text, record), "");
        EXPECT_EQ(record.transition_parts.size(), r.parts);
        EXPECT_TRUE(record.whole_transition_relation() == record.initial_state);
        EXPECT_EQ(record.final_parts.size(), r.parts);
        EXPECT_TRUE(record.whole_final_state() == record.initial_state);
        EXPECT_TRUE(record.operands.empty());
    }
    // A second relation replaces the first.
    restart_package();
    parse_result record;
    ASSERT_EQ(read_text("(benchmark t :logic REACH :variables (a) :transition_relation (and a1 a)"
                        " :transition_relation (or a1 a) :initial_state a :final_state a)",
                        record),
              "");
    ASSERT_EQ(record.transition_parts.size(), 1u);
    EXPECT_TRUE(record.transition_parts.front() == (bdd_ithvar(1) | bdd_ithvar(0)));
}

TEST_F(reader, attributes_act_in_file_order) {
    parse_result record;
    // The benchmark name runs into its keyword; a later :logic and a later
    // :formula replace the earlier ones; other attributes are ignored,
    // whatever their strings and user values hold.
    const std::string text = "(benchmarkfoo :logic REACH :logic SAT :variables (a b)\n"
                             " :formula a :notes \"x \\\" ; comment \"\n"
                             "y\" :status {\\} ; } \n"
                             "} :formula (or a b) :final_state (not b))";
    ASSERT_EQ(read_text(text, record), "");
    EXPECT_EQ(record.logic, "SAT");
    EXPECT_EQ(bdd_varnum(), 2);
    EXPECT_TRUE(record.formula == (bdd_ithvar(0) | bdd_ithvar(1)));
    EXPECT_TRUE(record.whole_final_state() == bdd_not(bdd_ithvar(1)));
    EXPECT_TRUE(record.has_final_state);
}

TEST_F(reader, text_without_a_benchmark_fills_nothing_and_text_after_it_is_ignored) {
    const std::vector<std::string> empty_files = {"", " \t\r\n", "; only a comment\n", "benchmark (b :logic SAT)",
                                                  "; not a comment at the end"};
    for (const auto& text : empty_files) {
        SCOPED_TRACE(text);
        parse_result record;
        EXPECT_EQ(read_text(text, record), "");
        EXPECT_EQ(record.logic, "");
        EXPECT_EQ(bdd_varnum(), 0);
    }
    const std::vector<std::string> trailing = {"(benchmark b :logic SAT) ) ((( garbage \xff",
                                               "(benchmark b :logic SAT);no line end"};
    for (const auto& text : trailing) {
        SCOPED_TRACE(text);
        parse_result record;
        EXPECT_EQ(read_text(text, record), "");
        EXPECT_EQ(record.logic, "SAT");
    }
}

TEST_F(reader, errors_of_the_actions_pass_unchanged) {
    parse_result record;
    EXPECT_EQ(read_text(sat_problem("(and a (if_then_else a b c))"), record),
              "The operation if_then_else is not implemented!");
}

TEST_F(reader, a_syntax_error_leaves_what_the_actions_stored_before_it) {
    parse_result record;
    const std::string text = "(benchmark b :logical SAT :variables (a b) :formula a :initial_state (not a b))";
    EXPECT_EQ(read_text(text, record), report(1, 23, text));
    EXPECT_EQ(record.logic, "al");
    EXPECT_EQ(bdd_varnum(), 0);

    parse_result second;
    const std::string text2 = "(benchmark b :logic SAT :variables (a b) :formula a :initial_state (not a b))";
    EXPECT_EQ(read_text(text2, second), report(1, 75, text2));
    EXPECT_TRUE(second.has_formula);
    EXPECT_TRUE(second.formula == bdd_ithvar(0));
    EXPECT_FALSE(second.has_initial_state);
}

TEST_F(reader, report_names_line_and_column_quotes_the_line_and_marks_the_column) {
    parse_result record;
    EXPECT_EQ(read_text("(benchmark b :logic SAT :variables (a b)\n :formula (not a b))", record),
              "parse error at file p.txt line 2 column 18\n"
              "' :formula (not a b))'\n"
              "                  ^- here");
}

// Where a required element is reported: a literal at its first character
// after the blanks; a required repetition right after the element in front
// of it; any other rule after the blanks as well.
TEST_F(reader, syntax_errors_are_reported_where_the_required_element_was_tried) {
    struct row {
        std::string text;
        int column;
    };
    const std::string sat = "(benchmark b :logic SAT :variables (a b) ";
    const std::vector<row> rows = {
        {sat + ":formula (not a b))", 58},   // ")" expected at b
        {sat + ":formula (implies a ))", 62}, // second operand expected at ")"
        {sat + ":formula  )", 52},            // formula expected at ")"
        {sat + ":formula (a ))", 53},         // (x) needs an annotation, right after a
        {sat + ":formula ( (and a b))", 53},  // an extra pair of parentheses
        {sat + ":formula (and a b :x {a{b}))", 65},
        {sat + ":formula (a :1)", 55},
        {"(benchmark b :variables ( ) )", 26}, // an empty list, right after its "("
        {"(benchmark b :status sat)", 22},     // an annotation, then neither attribute nor ")"
        // Contents of blanks only: right after the opening quote or brace.
        {"(benchmark b :notes \" \")", 22},
        {"(benchmark b :source { })", 23},
        {"(benchmark b :notes \"\")", 22},
        {"(benchmark b :source {})", 23},
        {"(benchmark b :notes \" ; c\n\")", 22},
        {"(benchmark b :notes \"a\\\"", 25},   // the escape keeps the quote in the string
        {"(benchmark b :variables (x[01]))", 29},
        {"(benchmark b :variables (x[ ]))", 28},
        {"(benchmark b :variables (x[1:]))", 29}, // a ":" needs a numeral after it
        {"(benchmark b :variables (x[1 y]))", 30},
        {"(benchmark b :variables ($1))", 27},
        {"(benchmark b :variables (a \xc3\xa9))", 28}, // bytes above 127 are in no class
        {"(benchmark b :variables (a\xc3\xa9))", 27},
        {"(benchmark b :123)", 15},
        {"(benchmark b :logic ;\xc3\xa9\nSAT)", 21}, // not a comment: a non-ASCII byte
        {"(benchmark b :logic SAT ;no line end", 25}, // not a comment: no line end
        {"(benchmark b :logic 1)", 21},
        {"(benchmarx b)", 2},
        {"( benchmark )", 13},
        {"(", 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        restart_package();
        parse_result record;
        EXPECT_EQ(read_text(r.text, record), report(1, r.column, r.text.substr(0, r.text.find('\n'))));
    }
}

TEST_F(reader, lines_end_at_lf_cr_lf_and_lone_cr_and_tabs_stop_every_four_columns) {
    struct row {
        std::string text;
        int line, column;
        std::string line_text;
    };
    const std::vector<row> rows = {
        // The closing ")" missing after a final line end: the empty last line.
        {"(benchmark b :logic SAT\n", 2, 1, ""},
        {"(benchmark b\n:logic SAT\nsat)", 3, 1, "sat)"},
        {"(benchmark b\n:logic SAT\n\tsat)", 3, 5, "\tsat)"},
        {"(benchmark b :logic SAT\n \t :status sat)", 2, 14, " \t :status sat)"},
        {"(benchmark b :logic SAT\n:x\t\tsat)", 2, 9, ":x\t\tsat)"},
        {"(benchmark b\r\n:logic SAT\r\n:status sat)\r\n", 3, 9, ":status sat)"},
        {"(benchmark b\r:logic SAT\r:status sat)", 3, 9, ":status sat)"},
        {"(benchmark b\n\r:status sat)\r", 3, 9, ":status sat)"},
        {"(benchmark b ; one\n:logic SAT ; two\r\n; three\r:status sat)", 4, 9, ":status sat)"},
        {"(benchmark b :variables (a\n:logic SAT)", 2, 1, ":logic SAT)"},
        // A required repetition is reported before the blanks, on the line
        // of the element in front of it.
        {"(benchmark b\r\n)", 1, 13, "(benchmark b"},
        {"(benchmark b :variables (\r\n\t)", 1, 26, "(benchmark b :variables ("},
        {"(benchmark b :logic SAT :variables (a) :formula (\ta\n ))", 1, 54,
         "(benchmark b :logic SAT :variables (a) :formula (\ta"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        restart_package();
        parse_result record;
        EXPECT_EQ(read_text(r.text, record), report(r.line, r.column, r.line_text));
    }
}

} // namespace
