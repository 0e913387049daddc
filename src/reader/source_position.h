#pragma once
// Line and column of a position in the text of a problem file, worked out
// only when an error is reported.

#include <string>

#include "reader/text_iterator.h"

namespace sat {

struct source_position {
    int line = 1;
    int column = 1;
    // The line that holds the position, without its line end; a NUL byte
    // in it reads as "?".
    std::string line_text;
};

// Counts from begin to at: LF, CR LF and a lone CR each end a line; a tab
// moves to the next tab stop of width 4; every other byte is one column.
source_position locate(text_iterator begin, text_iterator end, text_iterator at);

// The three-line report: "parse error at file F line L column C" followed
// by reason (empty, or e.g. ": formula nested too deeply"), the line in
// single quotes, and a caret under column C. No line feed at the end.
std::string parse_error_message(const std::string& file_name, const source_position& position,
                                const std::string& reason = std::string());

} // namespace sat
