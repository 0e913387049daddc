#pragma once
// What the problem grammar skips between its elements: white space and
// line comments.

#include <boost/spirit/include/qi_core.hpp>
#include <boost/spirit/include/qi_nonterminal.hpp>

namespace sat {

// The reader parses the whole file from memory.
using text_iterator = const char*;

// One blank per match: a run of white space (space, tab, line feed,
// vertical tab, form feed, carriage return), or a comment. A comment is the
// comment character, then ASCII bytes other than line ends, then a line end
// (LF, CR or CR LF). A comment character whose rest of line holds a byte
// above 127, or that reaches the end of the input without a line end, is no
// comment and stays for the grammar to read.
class blank_skipper : public boost::spirit::qi::grammar<text_iterator> {
public:
    explicit blank_skipper(char comment_character);

private:
    boost::spirit::qi::rule<text_iterator> blank;
};

} // namespace sat
