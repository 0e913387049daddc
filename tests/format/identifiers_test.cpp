// Names of written variables: valid identifiers that read back as the
// variable they name, next to every other name.

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/identifiers.h"

namespace {

using korvel::format::identifier_pool;
using korvel::format::is_identifier;
using korvel::format::make_identifier;

TEST(identifiers, symbol_names_become_identifiers_of_the_format) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"count", "count"},
        {"count[3]", "count_3_"},   // brackets would make an indexed name: no next-state copy
        {"a1", "a1_"},              // a1 beside a would hide a's next-state copy
        {"x10", "x10_"},
        {"q'", "q'"},
        {"top.u1.state", "top.u1.state"},
        {"\\state", "v_state"},
        {"3rd", "v3rd"},
        {"_x", "v_x"},
        {"", "v"},
        {"true", "v_true"},         // "true" and "false" are read as atoms even as prefixes
        {"falsey", "v_falsey"},
        {"truth", "truth"},
        {"x y", "x_y"},
        {"\xc3\xa9t\xc3\xa9", "v__t__"},
    };
    for (const auto& [wanted, expected] : cases) EXPECT_EQ(make_identifier(wanted), expected) << wanted;
}

TEST(identifiers, the_pool_keeps_names_apart) {
    identifier_pool pool;
    EXPECT_EQ(pool.claim("a"), "a");
    EXPECT_EQ(pool.claim("a"), "a_2_");
    EXPECT_EQ(pool.claim("a"), "a_3_");
    EXPECT_EQ(pool.claim("a[1]"), "a_1_");
    EXPECT_EQ(pool.claim("a_1"), "a_1__2_");
}

// Whatever the symbols, no name is another one with 0 or 1 appended, none
// starts with an atom keyword, and every one is a plain identifier.
TEST(identifiers, random_symbols_never_collide_with_the_suffix_rule) {
    std::mt19937 rng(15);
    const std::string alphabet = "ab01_[]. tru";
    identifier_pool pool;
    std::vector<std::string> names;
    for (int k = 0; k < 3000; ++k) {
        std::string wanted;
        for (int n = rng() % 5; n >= 0; --n) wanted += alphabet[rng() % alphabet.size()];
        names.push_back(pool.claim(wanted));
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(is_identifier(name)) << name;
        EXPECT_NE(name.rfind("true", 0), 0u) << name;
        EXPECT_NE(name.rfind("false", 0), 0u) << name;
        EXPECT_FALSE(pool.taken(name + "0") || pool.taken(name + "1")) << name;
    }
}

} // namespace
