// The brute-force evaluator of the differential fuzz target, and the
// target's check itself over a fixed set of pseudo-random inputs, so that a
// wrong answer of the solvers also fails the ordinary test suite.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "differential_check.h"
#include "formula_value.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using differential::formula_value;

// Names a, b, c are variables 0, 1, 2; c1 is variable 3.
int abc(std::string_view name) {
    if (name == "c1") return 3;
    return name.size() == 1 && name[0] >= 'a' && name[0] <= 'c' ? name[0] - 'a' : -1;
}

// The values under the assignments 0, 1, ..., 2^variables - 1, as digits.
std::string digits(const differential::truth_table& table) {
    std::string text;
    for (std::uint64_t a = 0; a < table.size(); ++a) text += table.at(a) ? '1' : '0';
    return text;
}

TEST(formula_value, connectives_atoms_annotations_and_comments) {
    struct row {
        std::string text, table;
    };
    const std::vector<row> rows = {
        {"a", "0101010101010101"},
        {"c1", "0000000011111111"},
        {"true", "1111111111111111"},
        {"(not false)", "1111111111111111"},
        {"(not a)", "1010101010101010"},
        {"(and a b)", "0001000100010001"},
        {"(and a)", "0101010101010101"},
        {"(or a b c)", "0111111101111111"},
        {"(xor a b c)", "0110100101101001"},
        {"(implies a b)", "1011101110111011"},
        {"(implies b a)", "1101110111011101"},
        {"(iff a c1)", "1010101001010101"},
        {"(and a (or b c) :mark)", "0001010100010101"},
        {"(a :k)", "0101010101010101"},
        {"(not\n\t( b  :k ) ; (or a\r\n)", "1100110011001100"},
        {"(and(not a)(not b))", "1000100010001000"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(digits(formula_value(r.text, abc).table(4)), r.table);
    }
}

// Over eight variables the table spans four words, so variables 6 and 7
// alternate between words rather than inside one: every bit, the count and
// each variable's dependence against the per-assignment definition.
TEST(formula_value, tables_of_several_words) {
    const auto letter = [](std::string_view name) {
        return name.size() == 1 && name[0] >= 'a' && name[0] <= 'h' ? name[0] - 'a' : -1;
    };
    const auto bit = [](std::uint32_t a, int v) { return (a >> v & 1) != 0; };
    struct row {
        std::string text;
        std::function<bool(std::uint32_t)> value;
    };
    const std::vector<row> rows = {
        {"h", [&](std::uint32_t a) { return bit(a, 7); }},
        {"(not g)", [&](std::uint32_t a) { return !bit(a, 6); }},
        {"(or (and a g) (xor h b))", [&](std::uint32_t a) { return (bit(a, 0) && bit(a, 6)) || bit(a, 7) != bit(a, 1); }},
        {"(implies f (iff g c))", [&](std::uint32_t a) { return !bit(a, 5) || bit(a, 6) == bit(a, 2); }},
        {"(or (not e) e)", [](std::uint32_t) { return true; }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        const differential::truth_table table = formula_value(r.text, letter).table(8);
        std::uint64_t count = 0;
        for (std::uint32_t a = 0; a < 256; ++a) {
            ASSERT_EQ(table.at(a), r.value(a)) << "assignment " << a;
            count += r.value(a);
        }
        EXPECT_EQ(table.count(), count);
        for (int v = 0; v < 8; ++v) {
            bool depends = false;
            for (std::uint32_t a = 0; a < 256; ++a) depends = depends || r.value(a) != r.value(a ^ 1u << v);
            EXPECT_EQ(table.depends_on(v), depends) << "variable " << v;
        }
    }
}

TEST(formula_value, refuses_what_it_cannot_read) {
    for (const char* text : {"", "d", "(a)", "(not a b)", "(implies a)", "(iff a b c)", "(and)", "(and a",
                             "a b", "(foo a)", "((and a b))", ")"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(formula_value(text, abc), std::invalid_argument);
    }
}

TEST(differential, reports_compare_line_by_line_but_for_the_seconds) {
    struct row {
        std::string report, other;
        bool same;
    };
    const std::vector<row> rows = {
        {"a\n1.5 seconds elapsed\nb\n", "a\n0.25 seconds elapsed\nb\n", true},
        {"a\nb", "a\nb\n", true},
        {"a\nb\n", "a\nc\n", false},
        {"a\n", "a\n\n", false},
        {"x 1 seconds\n", "y 2 seconds\n", true},
        {"1 seconds for a\n", "1 seconds for b\n", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.report + "|" + r.other);
        EXPECT_EQ(differential::same_but_seconds(r.report, r.other), r.same);
        EXPECT_EQ(differential::same_but_seconds(r.other, r.report), r.same);
    }
}

// Every input decodes into a problem that korvel must read and answer as
// the evaluator does; a difference stops the process with the problem and
// the report on standard error.
TEST(differential, generated_problems_are_answered_as_brute_force_answers_them) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> length(0, 160), byte(0, 255);
    for (int input = 0; input < 10000; ++input) {
        std::vector<std::uint8_t> bytes(length(random));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
}

} // namespace
