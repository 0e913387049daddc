#pragma once
// Text that a converter carries from its input into a problem file: the
// file name a benchmark is named after, and comments.

#include <string>
#include <string_view>

namespace korvel::format {

// The last part of path, after its folders.
std::string_view file_name(std::string_view path);

// Text as it may stand in a comment of the problem format, which holds
// printable ASCII on one line: every other byte becomes '?'.
std::string comment_text(std::string_view text);

} // namespace korvel::format
