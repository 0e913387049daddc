/*
 * Turns a formula's text into a truth table by bitwise work on whole words. The constructor cuts
 * the text into tokens and walks them once to check the form, so malformed text throws there;
 * table() later repeats the same recursive walk for the number of variables asked for. Each call
 * of value_at consumes one subformula and leaves the shared position just past it. Its operands
 * come back as tables of equal size, which the compound operators combine word by word. Tables of
 * fewer than 64 assignments keep their unused high bits at zero, and counting relies on that.
 */
#include "formula_value.h"

#include "plain_text.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace differential {

namespace {

// Spelled out instead of calling std::isspace, so the answer does not depend on the locale and a
// negative char is no problem.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Within a word, the bits whose assignment has bit v set (v < 6): every
// variable's table starts from one of these.
std::uint64_t in_word_pattern(int v) {
    static constexpr std::uint64_t patterns[6] = {0xAAAAAAAAAAAAAAAAu, 0xCCCCCCCCCCCCCCCCu, 0xF0F0F0F0F0F0F0F0u,
                                                  0xFF00FF00FF00FF00u, 0xFFFF0000FFFF0000u, 0xFFFFFFFF00000000u};
    return patterns[v];
}

} // namespace

truth_table::truth_table(int variables) : variables_(variables) {
    if (variables < 0 || variables > max_variables) throw std::invalid_argument("too many variables for a table");
}

// v must be below variables. With 8 variables and v = 7, w >> 1 & 1 picks words 2 and 3 of the
// four, which are assignments 128 to 255.
truth_table truth_table::variable(int variables, int v) {
    truth_table table(variables);
    // Below 6 the variable alternates inside every word, from 6 on it is
    // constant over a word and alternates between words.
    for (std::size_t w = 0; w < table.words(); ++w)
        table.words_[w] = v < 6 ? in_word_pattern(v) : (w >> (v - 6) & 1 ? ~std::uint64_t(0) : 0);
    table.mask();
    return table;
}

// Two variables have 4 assignments, so the mask is (1 << 4) - 1 = 0xF. From six variables on every
// bit of a word is in use, and the shift by 64 would be undefined, hence the condition.
void truth_table::mask() {
    if (variables_ < 6) words_[0] &= (std::uint64_t(1) << (1 << variables_)) - 1;
}

std::uint64_t truth_table::count() const {
    std::uint64_t ones = 0;
    for (std::size_t w = 0; w < words(); ++w) ones += __builtin_popcountll(words_[w]);
    return ones;
}

bool truth_table::depends_on(int v) const {
    if (v >= 6) {
        // Flipping bit v of an assignment flips bit v - 6 of its word's index, so whole words can
        // be compared. v must be below variables_.
        const std::size_t flip = std::size_t(1) << (v - 6);
        for (std::size_t w = 0; w < words(); ++w)
            if (words_[w] != words_[w ^ flip]) return true;
        return false;
    }
    // Each bit where v is 0 against its partner where v is 1.
    const int shift = 1 << v;
    // For v = 1 the shift is 2 and clear is 0x3333...: bit 0 meets bit 2 and bit 1 meets bit 3.
    // The other positions would pair bits of different groups and are dropped.
    const std::uint64_t clear = ~in_word_pattern(v);
    for (std::size_t w = 0; w < words(); ++w)
        if (((words_[w] >> shift) ^ words_[w]) & clear) return true;
    return false;
}

// Here and in the two operators below, both tables must have the same number of variables; the
// loop runs over this table's words only.
truth_table& truth_table::operator&=(const truth_table& other) {
    for (std::size_t w = 0; w < words(); ++w) words_[w] &= other.words_[w];
    return *this;
}

truth_table& truth_table::operator|=(const truth_table& other) {
    for (std::size_t w = 0; w < words(); ++w) words_[w] |= other.words_[w];
    return *this;
}

truth_table& truth_table::operator^=(const truth_table& other) {
    for (std::size_t w = 0; w < words(); ++w) words_[w] ^= other.words_[w];
    return *this;
}

truth_table truth_table::operator~() const {
    truth_table complement = *this;
    for (std::size_t w = 0; w < words(); ++w) complement.words_[w] = ~complement.words_[w];
    // Complementing also sets the unused high bits; left in place, they would make count() too
    // large for a small table.
    complement.mask();
    return complement;
}

formula_value::formula_value(const std::string& text, const std::function<int(std::string_view)>& variable_of) {
    static constexpr struct {
        std::string_view word;
        kind what;
    } connectives[] = {{"not", kind::not_}, {"and", kind::and_},         {"or", kind::or_},
                       {"xor", kind::xor_}, {"implies", kind::implies}, {"iff", kind::iff}};
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == ';') {
            while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
        } else if (c == '(' || c == ')') {
            tokens_.push_back({c == '(' ? kind::open : kind::close, 0});
            ++i;
        } else {
            // A word is never empty here, since its first character is neither blank nor
            // parenthesis, so word[0] below exists. A ';' inside a word does not end it; a comment
            // starts only where a token could.
            std::size_t end = i;
            while (end < text.size() && !is_blank(text[end]) && text[end] != '(' && text[end] != ')') ++end;
            const std::string_view word = std::string_view(text).substr(i, end - i);
            i = end;
            // A connective counts as one only straight after "(". Elsewhere the same word goes to
            // variable_of like any other name.
            const bool after_open = !tokens_.empty() && tokens_.back().what == kind::open;
            const auto connective =
                std::find_if(std::begin(connectives), std::end(connectives),
                             [&](const auto& c) { return after_open && same_text(word, c.word); });
            if (connective != std::end(connectives)) {
                tokens_.push_back({connective->what, 0});
            } else if (word[0] == ':') {
                tokens_.push_back({kind::annotation, 0});
            } else if (same_text(word, "true") || same_text(word, "false")) {
                tokens_.push_back({kind::constant, word[0] == 't'});
            } else {
                const int variable = variable_of(word);
                if (variable < 0 || variable > 31)
                    throw std::invalid_argument("unknown name " + std::string(word));
                tokens_.push_back({kind::variable, variable});
                if (variable > highest_variable_) highest_variable_ = variable;
            }
        }
    }
    // The form is checked on a table of one assignment, where every
    // variable reads as false.
    std::size_t at = 0;
    value_at(at, 0);
    if (at != tokens_.size()) throw std::invalid_argument("text after the formula");
}

truth_table formula_value::table(int variables) const {
    // A formula without variables keeps highest_variable_ at -1, so it passes even for a table of
    // zero variables.
    if (highest_variable_ >= variables) throw std::invalid_argument("a variable beyond the table");
    std::size_t at = 0;
    return value_at(at, variables);
}

truth_table formula_value::value_at(std::size_t& at, int variables) const {
    const auto next = [&]() -> kind {
        if (at >= tokens_.size()) throw std::invalid_argument("formula ends early");
        return tokens_[at++].what;
    };
    const auto skip_annotations = [&] {
        std::size_t count = 0;
        for (; at < tokens_.size() && tokens_[at].what == kind::annotation; ++at) ++count;
        return count;
    };
    if (at >= tokens_.size()) throw std::invalid_argument("formula ends early");
    const token& first = tokens_[at++];
    if (first.what == kind::constant) return first.variable ? ~truth_table(variables) : truth_table(variables);
    if (first.what == kind::variable)
        return first.variable < variables ? truth_table::variable(variables, first.variable)
                                          : truth_table(variables); // only the constructor's check
    if (first.what != kind::open) throw std::invalid_argument("an operand expected");

    // A "(" at the very end of the text is treated as if ")" followed, and so is refused below.
    const kind connective = at < tokens_.size() ? tokens_[at].what : kind::close;
    if (connective == kind::constant || connective == kind::variable) {
        // An atom in parentheses must carry an annotation.
        truth_table value = value_at(at, variables);
        if (skip_annotations() == 0 || next() != kind::close) throw std::invalid_argument("bad atom");
        return value;
    }
    if (connective == kind::open || connective == kind::close || connective == kind::annotation)
        throw std::invalid_argument("a connective expected");
    ++at;

    // Only a placeholder: the first operand replaces it. Combining that operand with this
    // all-false table would make every "and" false.
    truth_table value(variables);
    std::size_t count = 0;
    // Operands end at the first annotation, so "(and a :k b)" fails at the check for ")" below.
    while (at < tokens_.size() && tokens_[at].what != kind::close && tokens_[at].what != kind::annotation) {
        truth_table operand = value_at(at, variables);
        if (count++ == 0) {
            value = std::move(operand);
            continue;
        }
        switch (connective) {
        case kind::and_: value &= operand; break;
        case kind::or_: value |= operand; break;
        case kind::xor_: value ^= operand; break;
        // With a = 0101 and b = 0011 over two variables, ~a is 1010 and or-ing b gives 1011, false
        // only where a holds and b does not.
        case kind::implies: value = ~value; value |= operand; break;
        case kind::iff: value ^= operand; value = ~value; break;
        default: break;
        }
    }
    skip_annotations();
    if (next() != kind::close) throw std::invalid_argument(") expected");
    // Operands are counted after the loop, so a surplus one has already been folded in or, for
    // "not", ignored; the throw discards that value. "not" is applied only in the return, having
    // no case in the switch.
    const bool wants_two = connective == kind::implies || connective == kind::iff;
    if (count == 0 || (connective == kind::not_ && count != 1) || (wants_two && count != 2))
        throw std::invalid_argument("wrong number of operands");
    return connective == kind::not_ ? ~value : value;
}

} // namespace differential
