#pragma once
// Where the reader stands in a problem file's text. A header of its own, so
// that code which only points into the text compiles without the parser
// library's headers.

namespace sat {

// The reader parses the whole file from memory.
using text_iterator = const char*;

} // namespace sat
