#pragma once
// korvel-cnf's run: options, input and output, and the messages and exit
// status of every failure.

#include <iosfwd>

namespace korvel::cnf {

// Converts as the command line asks; returns the exit status (0 converted,
// also with warnings; 1 for help asked wrongly, bad input or a failed read or
// write). Messages go to err, the help screen to standard output.
int run_converter(int argc, const char* const argv[], std::ostream& err);

} // namespace korvel::cnf
