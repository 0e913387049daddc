/*
 * Turns arbitrary text into variable names in three layers: identifier_from repairs the characters
 * and the start, make_identifier adds the rules for variables, and identifier_pool::claim numbers
 * a name that is taken. Letters and digits are tested by range, so the locale plays no part.
 */
#include "format/identifiers.h"

#include <cstring>

namespace korvel::format {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

} // namespace

bool is_identifier_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_identifier_char(char c) {
    // strchr also finds the terminating zero of identifier_marks, so '\0' has to be excluded
    // first.
    return is_identifier_letter(c) || is_digit(c) || (c != '\0' && std::strchr(identifier_marks, c) != nullptr);
}

bool is_identifier(std::string_view text) {
    if (text.empty() || !is_identifier_letter(text[0])) return false;
    for (const char c : text)
        if (!is_identifier_char(c)) return false;
    return true;
}

std::string identifier_from(std::string_view text, std::string_view prefix) {
    std::string name;
    name.reserve(prefix.size() + text.size());
    for (const char c : text) name += is_identifier_char(c) ? c : '_';
    if (name.empty() || !is_identifier_letter(name[0])) name.insert(0, prefix);
    return name;
}

std::string make_identifier(std::string_view wanted) {
    // A name prefixed with "v" cannot begin with an atom keyword.
    std::string name = identifier_from(wanted, "v");
    if (starts_with(name, "true") || starts_with(name, "false")) name.insert(0, "v_");
    // back() needs a non-empty name, which the "v" prefix guarantees; "x1" becomes "x1_".
    if (is_digit(name.back())) name += '_';
    return name;
}

std::string identifier_pool::claim(std::string_view wanted) {
    std::string base = make_identifier(wanted);
    std::string name = base;
    // Different texts can meet in one name: after "a b" has taken "a_b", "a-b" gets "a_b_2_",
    // whose last '_' keeps it from ending in a digit.
    for (unsigned n = 2; taken_.count(name) != 0; ++n) name = base + "_" + std::to_string(n) + "_";
    taken_.insert(name);
    return name;
}

} // namespace korvel::format
