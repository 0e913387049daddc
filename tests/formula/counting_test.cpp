// Exact model counts and how they are written.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bdd_fixture.h"
#include "formula/assignments.h"
#include "formula/count_text.h"
#include "formula/exact_count.h"
#include "formula/model_count.h"

namespace {

using sat::assignment_count;
using sat::big_count;
using sat::count_to_text;

sat::variable_map first_variables(int n) {
    sat::variable_map vars;
    for (int i = 0; i < n; ++i) vars.add("v" + std::to_string(i), i);
    return vars;
}

using counting_test = bdd_package_test;

TEST_F(counting_test, counts_are_exact_whole_numbers_at_any_size) {
    struct row {
        const char* what;
        int variables;
        std::function<bdd()> formula;
        const char* count;
    };
    const std::vector<row> rows = {
        {"false", 3, [] { return bddfalse; }, "0"},
        {"one of three constrained", 3, [] { return bdd_ithvar(1); }, "4"},
        {"true over ten", 10, [] { return bddtrue; }, "1024"},
        {"33 free variables", 33, [] { return bddtrue; }, "8589934592"},
        // A double would round this up to 2^60.
        {"or of 60", 60,
         [] {
             bdd f = bddfalse;
             for (int i = 0; i < 60; ++i) f |= bdd_ithvar(i);
             return f;
         },
         "1152921504606846975"},
        {"true over 100", 100, [] { return bddtrue; }, "1267650600228229401496703205376"},
    };
    for (const auto& r : rows) {  // in growing package size
        SCOPED_TRACE(r.what);
        bdd_setvarnum(r.variables);
        EXPECT_EQ(count_to_text(sat::count_assignments(r.formula(), first_variables(r.variables))),
                  r.count);
    }
}

TEST_F(counting_test, past_1024_variables_a_satisfiable_formula_still_counts) {
    // The package's double count is inf here, and inf times 0 is NaN.
    bdd_setvarnum(1030);
    const auto count = sat::count_assignments(bdd_ithvar(7), first_variables(1030));
    EXPECT_EQ(count, assignment_count(big_count(1) << 1029));
    EXPECT_GT(count, 0);
}

TEST_F(counting_test, counts_scale_to_the_map_not_to_the_package) {
    bdd_setvarnum(7);  // a REACH layout of three names: current, next and a spare
    sat::variable_map current;
    current.add("a", 0);
    current.add("b", 2);
    current.add("c", 4);
    EXPECT_EQ(sat::count_assignments(bdd_ithvar(2), current), 4);
    // A set that also constrains a next-state variable keeps the fraction.
    EXPECT_EQ(sat::count_assignments(bdd_ithvar(2) & bdd_ithvar(3), current), assignment_count(2));
    EXPECT_EQ(sat::count_assignments(bdd_ithvar(3), current), assignment_count(4));
    EXPECT_EQ(sat::count_assignments(bdd_ithvar(1) & bdd_ithvar(3) & bdd_ithvar(5), current),
              assignment_count(1));
    EXPECT_EQ(sat::count_assignments(bdd_ithvar(1) & bdd_ithvar(3) & bdd_ithvar(5) & bdd_ithvar(6), current),
              assignment_count(1, 2));
}

TEST_F(counting_test, exact_count_agrees_with_enumeration_on_random_formulas) {
    const int n = 8;
    bdd_setvarnum(n);
    std::mt19937 random(2024);
    for (int round = 0; round < 40; ++round) {
        // A random formula: a disjunction of random cubes.
        bdd f = bddfalse;
        for (int cube = 0; cube < 4; ++cube) {
            bdd c = bddtrue;
            for (int v = 0; v < n; ++v) {
                switch (random() % 3) {
                case 0: c &= bdd_ithvar(v); break;
                case 1: c &= bdd_nithvar(v); break;
                default: break;
                }
            }
            f |= c;
        }
        long enumerated = 0;
        for (int bits = 0; bits < (1 << n); ++bits) {
            bdd minterm = bddtrue;
            for (int v = 0; v < n; ++v) minterm &= (bits >> v & 1) ? bdd_ithvar(v) : bdd_nithvar(v);
            if ((f & minterm) != bddfalse) ++enumerated;
        }
        EXPECT_EQ(sat::exact_satcount(f), enumerated);
        EXPECT_EQ(sat::exact_satcount(f), big_count(static_cast<long>(bdd_satcount(f))));
    }
}

// The word-pool counter against the arbitrary-precision rational count:
// counts of one word and of many, sets that are counted over part of the
// package's variables, and sets that depend on a variable outside the
// counted ones (whose count may be a fraction). One counter takes all the
// formulas, so later ones meet nodes counted for earlier ones.
TEST_F(counting_test, kept_counts_agree_with_the_exact_count) {
    const int n = 300;
    bdd_setvarnum(n);
    sat::variable_map even, odd, first_five;
    for (int v = 0; v < n; v += 2) {
        even.add("e" + std::to_string(v), v);
        odd.add("o" + std::to_string(v + 1), v + 1);
    }
    for (int v = 0; v < 5; ++v) first_five.add("f" + std::to_string(v), v);
    sat::variable_map all;  // what "even and odd" counts over, as one map
    for (int v = 0; v < n; ++v) all.add("v" + std::to_string(v), v);
    const struct {
        const char* what;
        sat::counted_levels levels;
        const sat::variable_map& map;
    } sets[] = {
        {"even", sat::counted_levels(even), even},
        {"even and odd", sat::counted_levels(even, odd), all},
        {"first five", sat::counted_levels(first_five), first_five},
    };

    std::mt19937 random(7);
    std::vector<bdd> formulas = {bddfalse, bddtrue, bdd_ithvar(0), bdd_nithvar(298), bdd_ithvar(3)};
    bdd or_of_even = bddfalse, xor_of_all = bddfalse;
    for (int v = 0; v < n; v += 2) or_of_even |= bdd_ithvar(v);
    for (int v = 0; v < 200; ++v) xor_of_all ^= bdd_ithvar(v);
    formulas.push_back(or_of_even);   // 2^150 - 1: three words
    formulas.push_back(xor_of_all);
    for (int round = 0; round < 30; ++round) {
        bdd f = bddfalse;
        for (int cube = 0; cube < 6; ++cube) {
            bdd c = bddtrue;
            for (int k = 0; k < 12; ++k) {
                const int v = static_cast<int>(random() % (round % 2 ? 10 : n)) & ~(round % 3 == 0 ? 1 : 0);
                c &= random() % 2 ? bdd_ithvar(v) : bdd_nithvar(v);
            }
            f |= c;
        }
        formulas.push_back(f);
    }
    for (const auto& set : sets) {
        SCOPED_TRACE(set.what);
        sat::model_counter counter(set.levels);
        for (std::size_t i = 0; i < formulas.size(); ++i) {
            SCOPED_TRACE(i);
            const sat::set_size size = counter.measure(formulas[i]);
            const auto exact = sat::count_assignments(formulas[i], set.map);
            EXPECT_EQ(size.count, count_to_text(exact));
            EXPECT_EQ(size.nodes, bdd_nodecount(formulas[i]));
        }
    }
}

TEST(count_text_test, rounds_half_up_and_writes_all_digits) {
    const struct {
        assignment_count count;
        const char* text;
    } rows[] = {
        {assignment_count(3), "3"},
        {assignment_count(5, 2), "3"},
        {assignment_count(49, 100), "0"},
        {assignment_count(1, 2), "1"},
        {assignment_count(0), "0"},
        {assignment_count(big_count(1) << 64), "18446744073709551616"},
    };
    for (const auto& r : rows) EXPECT_EQ(count_to_text(r.count), r.text);
}

} // namespace
