#pragma once
// One row of the REACH report's iteration table.

#include <string>

#include <bdd.h>

#include "formula/model_count.h"

namespace sat {

// Iteration, node count of reached and the exact number of reached states
// (counted by states over the state variables), in columns of 5, 7 and 9
// characters with 9 blanks between them; wider values push the rest of the
// row right.
std::string iteration_row(int iteration, const bdd& reached, model_counter& states);

// text right-aligned in width columns, appended to line.
void append_right(std::string& line, const std::string& text, std::size_t width);

} // namespace sat
