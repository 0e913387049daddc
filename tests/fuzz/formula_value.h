#pragma once
// A formula of a problem file, evaluated the slow and obvious way: its text
// is cut into tokens once, and an evaluation walks them once for a whole
// truth table, 64 assignments to a machine word. The differential fuzz
// target checks korvel's BDD answers against it, so it shares nothing with
// the reader or the BDD code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace differential {

// The values of a function of `variables` variables under every assignment.
// Assignment a is bit a of the table (bit a % 64 of word a / 64), and bit v
// of a is the value of variable v. A table has at least one word; beyond
// 2^variables its bits are zero. The words are kept in the table itself:
// a REACH problem's relation over twice six variables is the largest.
class truth_table {
public:
    static constexpr int max_variables = 12;

    // Throws std::invalid_argument beyond max_variables.
    explicit truth_table(int variables);

    // Variable v's own table: true where bit v of the assignment is set.
    static truth_table variable(int variables, int v);

    int variables() const { return variables_; }
    std::uint64_t size() const { return std::uint64_t(1) << variables_; }
    bool at(std::uint64_t assignment) const { return words_[assignment / 64] >> (assignment % 64) & 1; }
    void set(std::uint64_t assignment) { words_[assignment / 64] |= std::uint64_t(1) << (assignment % 64); }
    // The number of assignments where the function is true.
    std::uint64_t count() const;
    // Whether flipping variable v changes the value somewhere.
    bool depends_on(int v) const;

    truth_table& operator&=(const truth_table& other);
    truth_table& operator|=(const truth_table& other);
    truth_table& operator^=(const truth_table& other);
    truth_table operator~() const;

private:
    // Clears the bits beyond 2^variables in a table of fewer than 64.
    void mask();

    std::size_t words() const { return variables_ < 6 ? 1 : std::size_t(1) << (variables_ - 6); }

    int variables_;
    std::array<std::uint64_t, std::size_t(1) << (max_variables - 6)> words_{};
};

// Handles the connectives not, and, or, xor, implies and iff, the atoms true
// and false, annotations (":name", never with a user value) after the
// operands or after a parenthesised atom, and ";" comments up to the line
// end.
class formula_value {
public:
    // Maps an atom's name to its variable, or -1 for a name it does not
    // know. Throws std::invalid_argument for text it cannot read.
    formula_value(const std::string& text, const std::function<int(std::string_view)>& variable_of);

    // The formula's table over variables 0 .. variables - 1; every variable
    // the formula names must be among them.
    truth_table table(int variables) const;

private:
    enum class kind { open, close, annotation, constant, variable, not_, and_, or_, xor_, implies, iff };
    struct token {
        kind what;
        int variable; // the variable, or the constant's value
    };

    truth_table value_at(std::size_t& at, int variables) const;

    std::vector<token> tokens_;
    int highest_variable_ = -1;
};

} // namespace differential
