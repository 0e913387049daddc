#include "reader/blank_skipper.h"

namespace sat {

namespace qi = boost::spirit::qi;

// Explicit byte ranges only: the classification functions of the C library
// and of Spirit's encodings are undefined or assert for bytes above 127,
// which arrive here as negative chars and must match nothing.
blank_skipper::blank_skipper(char comment_character) : blank_skipper::base_type(blank, "blank") {
    using qi::lit;
    using qi::standard::char_;

    // Tab, line feed, vertical tab, form feed and carriage return are 9..13.
    white_space = +(char_('\t', '\r') | lit(' '));
    line_end = lit("\r\n") | lit('\n') | lit('\r');
    // ASCII without LF (10) and CR (13).
    comment = lit(comment_character) >> *(char_('\0', '\t') | char_('\v', '\f') | char_('\x0e', '\x7f')) >> line_end;
    blank = white_space | comment;

    white_space.name("white_space");
    line_end.name("line_end");
    comment.name("comment");
}

} // namespace sat
