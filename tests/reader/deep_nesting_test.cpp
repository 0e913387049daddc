// Formulas nested far deeper than a default stack allows.

#include <string>

#include "bdd_fixture.h"
#include "driver/large_stack.h"
#include "reader_support.h"

namespace {

using reader_test::read_text;
using sat::parse_result;

// (xor a (xor a ... (xor a b))) with depth levels, one level per line.
std::string xor_chain(int depth) {
    std::string text = "(benchmark deep :logic SAT :variables (a b)\n:formula\n";
    text.reserve(text.size() + 9 * static_cast<std::size_t>(depth) + 16);
    for (int level = 0; level < depth; ++level) text += "(xor a\n";
    text += "b";
    text.append(depth, ')');
    return text + ")\n";
}

using deep_nesting = bdd_package_test;

TEST_F(deep_nesting, reads_a_hundred_thousand_levels_on_the_run_stack) {
    parse_result record;
    std::string error = "not run";
    korvel::run_on_large_stack([&] {
        error = read_text(xor_chain(100000), record);
        return 0;
    });
    ASSERT_EQ(error, "");
    // An even number of a's cancels out.
    EXPECT_TRUE(record.formula == bdd_ithvar(1));
    EXPECT_TRUE(record.operands.empty());
}

// A small stack, and one large enough that the error crosses more than
// 64 MiB of frames on its way out (a limit of AddressSanitizer's cleanup).
TEST_F(deep_nesting, stops_with_a_positioned_error_when_the_stack_runs_low) {
    const std::string chain = xor_chain(1000000);
    for (const std::size_t stack_bytes : {std::size_t(8) << 20, std::size_t(256) << 20}) {
        SCOPED_TRACE(stack_bytes);
        restart_package();
        parse_result record;
        std::string error;
        korvel::run_on_large_stack(
            [&] {
                error = read_text(chain, record);
                return 0;
            },
            stack_bytes);
        // The level that could not be entered is reported at its "(".
        const std::string tail = " column 1: formula nested too deeply\n'(xor a'\n ^- here";
        ASSERT_GT(error.size(), tail.size());
        EXPECT_EQ(error.substr(error.size() - tail.size()), tail);
        const std::string head = "parse error at file p.txt line ";
        ASSERT_EQ(error.substr(0, head.size()), head);
        const int line = std::stoi(error.substr(head.size()));
        EXPECT_GT(line, 100);
        EXPECT_LT(line, 1000000);
    }
}

} // namespace
