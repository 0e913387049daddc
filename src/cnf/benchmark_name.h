#pragma once
// Names that go from a CNF file into the problem file it becomes.

#include <string>
#include <string_view>

namespace korvel::cnf {

// The benchmark name for a CNF read from path: the file name without its
// folders and without a ".cnf" or ".dimacs" ending, made into an identifier
// of the problem format (other bytes become '_', and "cnf_" goes in front of
// a name that would not start with a letter). An empty path means standard
// input: "stdin".
std::string benchmark_name(std::string_view path);

} // namespace korvel::cnf
