#pragma once
// One run of korvel, from the command line to the exit status.

namespace korvel {

// Parses the options, reads and solves the problem file, and turns every
// error that escapes into its message; returns the exit status.
int run(int argc, const char* const argv[]);

} // namespace korvel
