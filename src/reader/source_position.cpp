#include "reader/source_position.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

namespace sat {

source_position locate(text_iterator begin, text_iterator end, text_iterator at) {
    source_position position;
    text_iterator line_begin = begin;
    for (text_iterator p = begin; p != at; ++p) {
        const char c = *p;
        if (c == '\n' || (c == '\r' && (p + 1 == end || p[1] != '\n'))) {
            ++position.line;
            position.column = 1;
            line_begin = p + 1;
        } else if (c == '\t') {
            position.column += 4 - (position.column - 1) % 4;
        } else if (c != '\r') {
            ++position.column;
        }
    }
    const auto is_line_end = [](char c) { return c == '\n' || c == '\r'; };
    position.line_text.assign(line_begin, std::find_if(line_begin, end, is_line_end));
    // The report travels as a C string, which a NUL would end before the
    // caret; a NUL is quoted as '?', one column like the byte it stands for.
    std::replace(position.line_text.begin(), position.line_text.end(), '\0', '?');
    return position;
}

std::string parse_error_message(const std::string& file_name, const source_position& position,
                                const std::string& reason) {
    std::ostringstream message;
    message << "parse error at file " << file_name << " line " << position.line << " column " << position.column
            << reason << "\n'" << position.line_text << "'\n"
            << std::setw(position.column) << ' ' << "^- here";
    return message.str();
}

} // namespace sat
