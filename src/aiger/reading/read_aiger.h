#pragma once
// Reads AIGER 1.9 files, the ASCII form ("aag") and the binary form ("aig").
// Justice and fairness properties are refused: they ask about infinite
// runs, which a reachability problem cannot express.

#include <istream>
#include <stdexcept>
#include <string>

#include "aiger/model.h"

namespace korvel::aiger {

// A malformed or unsupported file. The message starts with the file name and
// the position: "NAME:LINE: ..." in the text parts, "NAME: offset N: ..." in
// and after the binary AND section.
class format_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file in memory; source_name only names it in messages.
model read_aiger(const std::string& bytes, const std::string& source_name);
model read_aiger(std::istream& in, const std::string& source_name);

} // namespace korvel::aiger
