#pragma once
// What the problem grammar skips between its elements: white space and
// line comments.

#include <boost/spirit/include/qi_parse.hpp>
#include <boost/spirit/home/qi/parser.hpp>
#include <boost/spirit/home/support/info.hpp>
#include <boost/spirit/home/support/unused.hpp>

#include "reader/text_iterator.h"

namespace sat {

// One blank per match: a run of white space (space, tab, line feed,
// vertical tab, form feed, carriage return), or a comment. A comment is the
// comment character, then ASCII bytes other than line ends, then a line end
// (LF, CR or CR LF). A comment character whose rest of line holds a byte
// above 127, or that reaches the end of the input without a line end, is no
// comment and stays for the grammar to read.
//
// A parser of its own rather than a rule: the grammar skips before every
// element it tries, and a rule would be an indirect call each time.
class blank_skipper : public boost::spirit::qi::primitive_parser<blank_skipper> {
public:
    template <typename Context, typename Iterator>
    struct attribute {
        using type = boost::spirit::unused_type;
    };

    explicit blank_skipper(char comment_character) : comment_character_(comment_character) {}

    template <typename Context, typename Skipper, typename Attribute>
    bool parse(text_iterator& first, text_iterator last, Context&, const Skipper&, Attribute&) const {
        // Most skips find a token right away: say so without a call.
        if (first == last || !may_start_blank(*first)) return false;
        const text_iterator at = match(first, last);
        if (at == first) return false;
        first = at;
        return true;
    }

    template <typename Context>
    boost::spirit::info what(Context&) const {
        return boost::spirit::info("blank");
    }

private:
    // Explicit byte values only: the classification functions of the C
    // library are undefined for bytes above 127, which must match nothing.
    static bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    bool may_start_blank(char c) const { return is_white_space(c) || c == comment_character_; }

    // The end of the blank that starts at first; first itself when none does.
    text_iterator match(text_iterator first, text_iterator last) const;

    char comment_character_;
};

} // namespace sat
