// Picking one satisfying assignment and printing assignments and names.

#include <sstream>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/assignments.h"

namespace {

using assignment_test = bdd_package_test;

TEST_F(assignment_test, picks_the_satone_path_and_sets_free_variables_to_one) {
    bdd_setvarnum(3);
    sat::variable_map abc({"a", "b", "c"});
    const bdd a = bdd_ithvar(0), b = bdd_ithvar(1), c = bdd_ithvar(2);
    const struct {
        const char* formula;
        bdd f;
        const char* digits;
    } rows[] = {
        {"a", a, "111"},
        {"not a", !a, "011"},
        {"a and b and c", a & b & c, "111"},
        {"a or b", a | b, "011"},
        {"b and not c", b & !c, "110"},
        {"false", bddfalse, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.formula);
        EXPECT_EQ(sat::assignment_string(r.f, abc), r.digits);
        std::ostringstream printed;
        sat::print_assignment(r.f, abc, printed);
        EXPECT_EQ(printed.str(), r.digits);
    }
}

TEST_F(assignment_test, digits_follow_number_order_but_free_variables_fill_in_name_order) {
    bdd_setvarnum(2);
    sat::variable_map vars;
    vars.add("z", 0);
    vars.add("a", 1);
    // Two assignments; the path leaves z free, so it becomes 1.
    EXPECT_EQ(sat::assignment_string(bdd_ithvar(1), vars), "11");
    // Exactly one assignment over the map: nothing is filled in.
    const bdd single = bdd_nithvar(0) & bdd_ithvar(1);
    EXPECT_EQ(sat::pick_assignment(single, vars), single);
}

TEST_F(assignment_test, a_set_that_depends_on_unnamed_variables_fills_in_only_past_one_assignment) {
    bdd_setvarnum(3);  // a REACH layout of one name: current, next, spare
    sat::variable_map current;
    current.add("a", 0);
    const bdd a = bdd_ithvar(0), a1 = bdd_ithvar(1), spare = bdd_ithvar(2);
    // One assignment of a counts as 1/2 here (half of the next-state
    // copies): the path keeps a free.
    EXPECT_EQ(sat::pick_assignment(a1 & spare, current), a1 & spare);
    // Over all next-state copies and spares, both values of a: filled in.
    EXPECT_EQ(sat::pick_assignment(a1 | spare, current), bdd_satone(a1 | spare) & a);
}

TEST(variable_names_test, lines_break_once_they_hold_more_than_70_characters) {
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) names.push_back("name" + std::string(4, char('a' + i)) + "xx");
    sat::variable_map vars(names);
    std::ostringstream out;
    sat::print_variable_names(vars, out);

    std::vector<std::string> lines;
    std::istringstream text(out.str());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 87u);  // eight names of ten characters
    EXPECT_EQ(lines[1].size(), 87u);
    EXPECT_EQ(lines[2], "nameqqqqxx namerrrrxx namessssxx namettttxx");

    std::ostringstream short_list;
    sat::print_variable_names(sat::variable_map({"a", "b", "c"}), short_list);
    EXPECT_EQ(short_list.str(), "a b c\n");
    std::ostringstream none;
    sat::print_variable_names(sat::variable_map(), none);
    EXPECT_EQ(none.str(), "");
}

} // namespace
