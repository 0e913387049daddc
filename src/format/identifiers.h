#pragma once
// Identifiers of korvel's problem format, and names for the variables of a
// written problem file.
//
// An identifier is a letter followed by letters, digits and the marks '.',
// ''' and '_'; the grammar reads its identifiers by this rule. A variable's
// name must also read back as the variable it was given to, and two more
// rules of the format shape those names: the atoms "true" and "false" are
// matched as prefixes, so "trueish" would read as "true" and "ish"; and x1
// names the next-state copy of x only while no variable is declared as "x1"
// itself. Variable names here therefore never end in a digit: then no
// declared name is another one with a 0 or 1 appended.

#include <string>
#include <string_view>
#include <unordered_set>

namespace korvel::format {

// The marks an identifier may hold after its first letter, besides letters
// and digits.
constexpr char identifier_marks[] = ".'_";

bool is_identifier_letter(char c);
bool is_identifier_char(char c);
bool is_identifier(std::string_view text);

// text with every byte an identifier may not hold made '_', and prefix in
// front when that does not start with a letter (an empty text gives
// prefix).
std::string identifier_from(std::string_view text, std::string_view prefix);

// A variable name as close to `wanted` as the rules allow: other characters
// become '_', a name that does not begin with a letter gets a "v" in front,
// one that begins with "true" or "false" gets "v_", and one that ends in a
// digit gets a trailing '_'. An empty `wanted` gives "v".
std::string make_identifier(std::string_view wanted);

// Hands out distinct variable names.
class identifier_pool {
public:
    // make_identifier(wanted), or when that is taken the first free of
    // NAME_2_, NAME_3_, ...
    std::string claim(std::string_view wanted);

    bool taken(const std::string& name) const { return taken_.count(name) != 0; }

private:
    std::unordered_set<std::string> taken_;
};

} // namespace korvel::format
