#pragma once
// How every count of the reports is written.

#include <string>

#include "formula/exact_count.h"

namespace sat {

// The count rounded half up to a whole number, in full decimal digits,
// without sign, grouping or exponent: 5/2 gives "3", 2^100 all 31 digits.
std::string count_to_text(const assignment_count& count);

} // namespace sat
