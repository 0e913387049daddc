#pragma once
// Reading problem texts from strings, as the driver reads files.

#include <sstream>
#include <stdexcept>
#include <string>

#include "reader/read_problem.h"

namespace reader_test {

// Reads text as the file p.txt; returns the error message, or "" when the
// read ends normally.
inline std::string read_text(const std::string& text, sat::parse_result& record) {
    std::istringstream input(text);
    try {
        sat::read_problem(input, "p.txt", sat::blank_skipper(';'), record);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

// The three-line report of a syntax error in p.txt.
inline std::string report(int line, int column, const std::string& line_text,
                          const std::string& reason = std::string()) {
    return "parse error at file p.txt line " + std::to_string(line) + " column " + std::to_string(column) +
           reason + "\n'" + line_text + "'\n" + std::string(column, ' ') + "^- here";
}

} // namespace reader_test
