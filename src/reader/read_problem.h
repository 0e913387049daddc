#pragma once
// Reading one problem file into the problem record.

#include <iosfwd>
#include <string>

#include "reader/blank_skipper.h"
#include "reader/parse_result.h"

namespace sat {

// Runs the problem grammar over the whole stream, so that its actions fill
// record. A syntax error leaves as a runtime error whose message gives the
// file, line and column, the offending line and a caret under the position.
// A stream that does not start with "(" after blanks fills nothing and is no
// error; text after the benchmark is ignored. A stream longer than
// INT_MAX / 4 bytes (512 MiB) is refused with a runtime error.
void read_problem(std::istream& input, const std::string& file_name,
                  const blank_skipper& blanks, parse_result& record);

} // namespace sat
