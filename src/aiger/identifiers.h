#pragma once
// Names for the variables of a written problem file.
//
// A name must read back as one identifier of the problem format and denote
// the variable it was given to. Three rules of the format shape them:
// an identifier is a letter followed by letters, digits, '.', ''' and '_';
// the atoms "true" and "false" are matched as prefixes, so "trueish" would
// read as "true" and "ish"; and x1 names the next-state copy of x only while
// no variable is declared as "x1" itself. Names here therefore never end in
// a digit: then no declared name is another one with a 0 or 1 appended.

#include <string>
#include <string_view>
#include <unordered_set>

namespace aiger {

// The name as close to `wanted` as the rules allow: other characters become
// '_', a name that does not begin with a letter gets a "v" in front, one
// that begins with "true" or "false" gets "v_", and one that ends in a digit
// gets a trailing '_'. An empty `wanted` gives "v".
std::string make_identifier(std::string_view wanted);

// Hands out distinct identifiers.
class identifier_pool {
public:
    // make_identifier(wanted), or when that is taken the first free of
    // NAME_2_, NAME_3_, ...
    std::string claim(std::string_view wanted);

    bool taken(const std::string& name) const { return taken_.count(name) != 0; }

private:
    std::unordered_set<std::string> taken_;
};

} // namespace aiger
