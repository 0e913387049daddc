/*
 * Turns arbitrary text into identifiers and keeps those handed out by one pool distinct. Different
 * texts can clean up to the same name, as "a b" and "a-b" both give "a_b", so claim() checks the
 * cleaned name, not the text.
 */
#include "aiger/identifiers.h"

namespace aiger {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

} // namespace

std::string make_identifier(std::string_view wanted) {
    std::string name;
    name.reserve(wanted.size() + 3);
    for (char c : wanted) name += is_letter(c) || is_digit(c) || c == '.' || c == '\'' || c == '_' ? c : '_';
    if (name.empty() || !is_letter(name[0]))
        name.insert(0, "v");
    else if (starts_with(name, "true") || starts_with(name, "false"))
        name.insert(0, "v_");
    // The name has a first character by now, so back() is valid; "true1" ends up as "v_true1_".
    if (is_digit(name.back())) name += '_';
    return name;
}

std::string identifier_pool::claim(std::string_view wanted) {
    std::string base = make_identifier(wanted);
    std::string name = base;
    // The suffix ends in '_' to keep the name from ending in a digit: a second "x" becomes "x_2_".
    for (unsigned n = 2; taken_.count(name) != 0; ++n) name = base + "_" + std::to_string(n) + "_";
    taken_.insert(name);
    return name;
}

} // namespace aiger
