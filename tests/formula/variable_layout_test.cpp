// Variable numbering, name resolution and the debug listing.

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "reader/parse_result.h"

namespace {

using sat::parse_result;
using sat::variable_map;

// The order matters: the logic and all names must be in place before layout_variables runs,
// because the numbering depends on both.
void declare(parse_result& record, const std::string& logic, const std::vector<std::string>& names) {
    record.set_logic(logic);
    for (const auto& name : names) record.declare_variable(name);
    record.layout_variables();
}

std::string listing(const variable_map& vars) {
    std::ostringstream out;
    vars.print(out);
    return out.str();
}

using layout_test = bdd_package_test;

// With n declarations, "SAT" gives declaration k the number k and the package n variables. Any
// other logic gives it 2k and 2k + 1 and the package 2n + 1, so a, b, a makes 7 variables and
// leaves 4, 5 and the spare 6 unnamed.
TEST_F(layout_test, numbers_one_copy_for_sat_and_two_copies_plus_a_spare_otherwise) {
    struct row {
        std::string logic;
        std::vector<std::string> names;
        std::string variables, variables0, variables1;
        int package_variables;
    };
    const std::vector<row> rows = {
        {"SAT", {"p", "q", "r"}, "  0 => p\n  1 => q\n  2 => r\n", "", "", 3},
        {"REACH", {"p", "q"}, "  0 => p\n  2 => q\n", "  0 => p\n  2 => q\n", "  1 => p\n  3 => q\n", 5},
        // A name given twice keeps its first numbers; the later ones stay unnamed.
        {"SAT", {"a", "b", "a"}, "  0 => a\n  1 => b\n", "", "", 3},
        {"REACH", {"a", "b", "a"}, "  0 => a\n  2 => b\n", "  0 => a\n  2 => b\n", "  1 => a\n  3 => b\n", 7},
        // Any logic but "SAT", even none yet, gets the two-copy layout.
        {"", {"x"}, "  0 => x\n", "  0 => x\n", "  1 => x\n", 3},
        {"sat", {"x"}, "  0 => x\n", "  0 => x\n", "  1 => x\n", 3},
    };
    for (const auto& r : rows) {
        // The rows need 3, 5, 3, 7, 3 and 3 variables, and shrinking a running package ends the
        // process, so no row may inherit the package of the one before.
        restart_package();
        parse_result record;
        declare(record, r.logic, r.names);
        SCOPED_TRACE(r.logic);
        EXPECT_EQ(listing(record.builder.variables), r.variables);
        EXPECT_EQ(listing(record.builder.variables0), r.variables0);
        EXPECT_EQ(listing(record.builder.variables1), r.variables1);
        EXPECT_EQ(bdd_varnum(), r.package_variables);
        EXPECT_TRUE(record.pending_names.empty());
    }
}

TEST_F(layout_test, atoms_resolve_declared_names_before_copy_suffixes) {
    parse_result record;
    declare(record, "REACH", {"p", "q", "s", "s1"});
    // The names take the pairs 0/1, 2/3, 4/5 and 6/7. "s1" is itself declared, so it means 6 and
    // not the next copy of "s", which is 5; "s11" is then the next copy of "s1", 7.
    const struct {
        const char* atom;
        int variable;
    } rows[] = {{"q", 2}, {"q0", 2}, {"q1", 3}, {"s1", 6}, {"s11", 7}, {"s0", 4}, {"p1", 1}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.atom);
        EXPECT_EQ(record.builder.atom(r.atom), bdd_ithvar(r.variable));
    }
    EXPECT_EQ(record.builder.atom("true"), bddtrue);
    EXPECT_EQ(record.builder.atom("false"), bddfalse);
}

// Under "SAT" there is no next copy, so "p1" is as unknown as a name never declared. The error
// exits the process, so each atom runs in a death test's child.
TEST_F(layout_test, a_name_that_resolves_to_nothing_is_a_package_error) {
    const char* const atoms[] = {"p1", "undeclared"};
    for (const char* atom : atoms) {
        EXPECT_EXIT(
            {
                parse_result record;
                declare(record, "SAT", {"p"});
                record.push_atom(atom);
            },
            ::testing::ExitedWithCode(1), "BDD error: Unknown variable");
    }
}

TEST_F(layout_test, a_smaller_second_declaration_is_a_package_error) {
    EXPECT_EXIT(
        {
            parse_result record;
            declare(record, "SAT", {"a", "b", "c"});
            declare(record, "SAT", {"a"});
        },
        ::testing::ExitedWithCode(1), "BDD error: Trying to decrease the number of variables");
}

// The width of three is a minimum: 1234 is written in full and pushes its row out. Rows follow the
// numbers, not the order of adding.
TEST(variable_map_test, listing_right_aligns_numbers_in_three_columns) {
    variable_map vars;
    vars.add("wide", 1234);
    vars.add("five", 5);
    vars.add("twelve", 12);
    vars.add("five", 7);  // ignored: the first number stays
    EXPECT_EQ(listing(vars), "  5 => five\n 12 => twelve\n1234 => wide\n");
    EXPECT_EQ(vars.index_of("five"), 5);
    EXPECT_EQ(vars.index_of("six"), -1);
}

// Names added without room reserved, some numbers out of order and some
// given twice: lookups, the walk in number order and the listed name of a
// shared number agree with an ordered reference map.
TEST(variable_map_test, agrees_with_a_reference_map_as_it_grows) {
    std::mt19937 random(20261216);
    variable_map vars;
    std::map<std::string, int> numbers;
    std::map<int, std::string> listed;
    for (int k = 0; k < 5000; ++k) {
        const std::string name = "v" + std::to_string(random() % 4000);
        // The first 3000 rounds offer rising numbers, with gaps where a name repeats; later ones
        // fall anywhere below 6000 and may hit a number already taken.
        const int number = k < 3000 ? k : static_cast<int>(random() % 6000);
        vars.add(name, number);
        // A repeated name keeps its first number, so its new number must not reach the listing
        // either.
        if (!numbers.emplace(name, number).second) continue;
        auto [at, added] = listed.emplace(number, name);
        // Of the names sharing a number, the smallest as a string is listed: "v10" wins over "v9".
        if (!added && name < at->second) at->second = name;
    }
    // Size counts names, so names sharing a number each count.
    ASSERT_EQ(vars.size(), numbers.size());
    for (const auto& [name, number] : numbers) EXPECT_EQ(vars.index_of(name), number) << name;
    // Names are drawn below v4000, so this one was never added.
    EXPECT_EQ(vars.index_of("v4000"), -1);
    const variable_map::numbered_names expected(listed.begin(), listed.end());
    EXPECT_EQ(vars.by_index(), expected);
    std::vector<int> distinct;
    for (const auto& entry : listed) distinct.push_back(entry.first);
    EXPECT_EQ(vars.numbers(), distinct);
}

} // namespace
