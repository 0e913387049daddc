/*
 * Finds the end of one blank; returning first unchanged means there is none, which parse turns
 * into a failed match.
 */
#include "reader/blank_skipper.h"

namespace sat {

namespace {

// ASCII without LF (10) and CR (13).
bool is_comment_text(char c) { return static_cast<unsigned char>(c) < 128 && c != '\n' && c != '\r'; }

} // namespace

text_iterator blank_skipper::match(text_iterator first, text_iterator last) const {
    text_iterator at = first;
    if (at == last) return first;
    if (is_white_space(*at)) {
        while (at != last && is_white_space(*at)) ++at;
        return at;
    }
    if (*at != comment_character_) return first;
    ++at;
    while (at != last && is_comment_text(*at)) ++at;
    if (at == last) return first;
    if (*at == '\r') {
        // A CR takes a directly following LF with it, so CR LF ends the comment as one line end.
        ++at;
        if (at != last && *at == '\n') ++at;
        return at;
    }
    if (*at == '\n') return at + 1;
    return first;   // a byte above 127
}

} // namespace sat
