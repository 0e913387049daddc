// The grammar reads identifiers by the rule the converters write them by
// (format/identifiers.h): what is written is what can be read.

#include <string>

#include "bdd_fixture.h"
#include "format/identifiers.h"
#include "reader_support.h"

namespace {

using reader_test::read_text;
using sat::parse_result;

using identifier_rule = bdd_package_test;

// Reads a SAT problem that declares name and b and whose formula is b;
// true when it reads as exactly those two variables.
bool reads_as_a_variable(const std::string& name) {
    parse_result record;
    const std::string text = "(benchmark t :logic SAT :variables (" + name + " b) :formula b)";
    if (!read_text(text, record).empty()) return false;
    const sat::variable_map::numbered_names expected = {{0, name}, {1, "b"}};
    return record.builder.variables.by_index() == expected;
}

TEST_F(identifier_rule, the_grammar_accepts_exactly_the_identifiers_of_the_rule) {
    const char* const names[] = {
        "a", "A0", "w.1'_", "x.", "q''", "z_9", "v__t__",      // identifiers
        "1x", "_x", ".a", "'a", "x-y", "x/y", "x\xc3\xa9", "x#", // not
    };
    for (const std::string name : names) {
        SCOPED_TRACE(name);
        restart_package();
        EXPECT_EQ(reads_as_a_variable(name), korvel::format::is_identifier(name));
    }
}

// Whatever the converters' symbols are, the names made of them read back as
// the variables they name, in the variable list and in formulas.
TEST_F(identifier_rule, names_made_for_variables_read_back) {
    const char* const symbols[] = {"count[3]", "\\state", "3rd", "", "true", "falsey", "x y",
                                   "a\tb", "\xc3\xa9t\xc3\xa9", "$x", "(", "a;b", "x1"};
    korvel::format::identifier_pool pool;
    std::string declared, conjunction;
    sat::variable_map::numbered_names expected;
    for (const std::string symbol : symbols) {
        const std::string name = pool.claim(symbol);
        EXPECT_TRUE(korvel::format::is_identifier(name)) << name;
        expected.emplace_back(static_cast<int>(expected.size()), name);
        declared += name + " ";
        conjunction += " " + name;
    }
    parse_result record;
    ASSERT_EQ(read_text("(benchmark t :logic SAT :variables (" + declared + ") :formula (and" + conjunction + "))",
                        record),
              "");
    EXPECT_EQ(record.builder.variables.by_index(), expected);
    bdd all = bddtrue;
    for (int k = 0; k < static_cast<int>(expected.size()); ++k) all &= bdd_ithvar(k);
    EXPECT_TRUE(record.formula == all);
}

} // namespace
