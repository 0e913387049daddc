#include "reader/blank_skipper.h"

#include <boost/spirit/include/qi_copy.hpp>

namespace sat {

namespace qi = boost::spirit::qi;

// Explicit byte ranges only: the classification functions of the C library
// and of Spirit's encodings are undefined or assert for bytes above 127,
// which arrive here as negative chars and must match nothing.
blank_skipper::blank_skipper(char comment_character) : blank_skipper::base_type(blank, "blank") {
    using qi::lit;
    using qi::standard::char_;

    // Tab, line feed, vertical tab, form feed and carriage return are 9..13.
    const auto white_space = qi::copy(+(char_('\t', '\r') | lit(' ')));
    const auto line_end = qi::copy(lit("\r\n") | lit('\n') | lit('\r'));
    // ASCII without LF (10) and CR (13).
    const auto comment_text = qi::copy(*(char_('\0', '\t') | char_('\v', '\f') | char_('\x0e', '\x7f')));
    // One rule, no nested rule calls: the skipper runs before every element.
    blank = white_space | (lit(comment_character) >> comment_text >> line_end);
}

} // namespace sat
