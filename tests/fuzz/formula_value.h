#pragma once
// A formula of a problem file, evaluated the slow and obvious way: its text
// is cut into tokens once, and every evaluation walks them under one
// assignment. The differential fuzz target checks korvel's BDD answers
// against it, so it shares nothing with the reader or the BDD code.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace differential {

// The value of a formula under an assignment given as a bit set: bit v is
// the value of variable v. Handles the connectives not, and, or, xor,
// implies and iff, the atoms true and false, annotations (":name", never
// with a user value) after the operands or after a parenthesised atom, and
// ";" comments up to the line end.
class formula_value {
public:
    // Maps an atom's name to its variable, or -1 for a name it does not
    // know. Throws std::invalid_argument for text it cannot read.
    formula_value(const std::string& text, const std::function<int(const std::string&)>& variable_of);

    bool operator()(std::uint32_t assignment) const;

private:
    enum class kind { open, close, annotation, constant, variable, not_, and_, or_, xor_, implies, iff };
    struct token {
        kind what;
        int variable; // the variable, or the constant's value
    };

    bool value_at(std::size_t& at, std::uint32_t assignment) const;

    std::vector<token> tokens_;
};

} // namespace differential
