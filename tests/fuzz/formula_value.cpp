#include "formula_value.h"

#include <map>
#include <stdexcept>

namespace differential {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

} // namespace

formula_value::formula_value(const std::string& text, const std::function<int(const std::string&)>& variable_of) {
    static const std::map<std::string, kind> connectives = {{"not", kind::not_},   {"and", kind::and_},
                                                           {"or", kind::or_},     {"xor", kind::xor_},
                                                           {"implies", kind::implies}, {"iff", kind::iff}};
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
            std::size_t end = i;
            while (end < text.size() && !is_blank(text[end]) && text[end] != '(' && text[end] != ')') ++end;
            const std::string word = text.substr(i, end - i);
            i = end;
            const bool after_open = !tokens_.empty() && tokens_.back().what == kind::open;
            const auto connective = connectives.find(word);
            if (after_open && connective != connectives.end()) {
                tokens_.push_back({connective->second, 0});
            } else if (word[0] == ':') {
                tokens_.push_back({kind::annotation, 0});
            } else if (word == "true" || word == "false") {
                tokens_.push_back({kind::constant, word == "true"});
            } else {
                const int variable = variable_of(word);
                if (variable < 0 || variable > 31) throw std::invalid_argument("unknown name " + word);
                tokens_.push_back({kind::variable, variable});
            }
        }
    }
    std::size_t at = 0;
    value_at(at, 0);
    if (at != tokens_.size()) throw std::invalid_argument("text after the formula");
}

bool formula_value::operator()(std::uint32_t assignment) const {
    std::size_t at = 0;
    return value_at(at, assignment);
}

bool formula_value::value_at(std::size_t& at, std::uint32_t assignment) const {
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
    if (first.what == kind::constant) return first.variable != 0;
    if (first.what == kind::variable) return (assignment >> first.variable) & 1u;
    if (first.what != kind::open) throw std::invalid_argument("an operand expected");

    const kind connective = at < tokens_.size() ? tokens_[at].what : kind::close;
    if (connective == kind::constant || connective == kind::variable) {
        // An atom in parentheses must carry an annotation.
        const bool value = value_at(at, assignment);
        if (skip_annotations() == 0 || next() != kind::close) throw std::invalid_argument("bad atom");
        return value;
    }
    if (connective == kind::open || connective == kind::close || connective == kind::annotation)
        throw std::invalid_argument("a connective expected");
    ++at;

    bool value = false;
    std::size_t count = 0;
    while (at < tokens_.size() && tokens_[at].what != kind::close && tokens_[at].what != kind::annotation) {
        const bool operand = value_at(at, assignment);
        if (count++ == 0) {
            value = operand;
            continue;
        }
        switch (connective) {
        case kind::and_: value = value && operand; break;
        case kind::or_: value = value || operand; break;
        case kind::xor_: value = value != operand; break;
        case kind::implies: value = !value || operand; break;
        case kind::iff: value = value == operand; break;
        default: break;
        }
    }
    skip_annotations();
    if (next() != kind::close) throw std::invalid_argument(") expected");
    const bool wants_two = connective == kind::implies || connective == kind::iff;
    if (count == 0 || (connective == kind::not_ && count != 1) || (wants_two && count != 2))
        throw std::invalid_argument("wrong number of operands");
    return connective == kind::not_ ? !value : value;
}

} // namespace differential
