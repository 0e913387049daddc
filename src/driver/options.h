#pragma once
// Every command-line option of korvel, defined in one place.

#include <string>

#include <boost/program_options.hpp>

namespace korvel {

struct run_settings {
    std::string problem_file;
    int node_number = 1000000;
    int cache_size = 10000;
    bool stop_at_solution = false;
    bool debug = false;
};

// The option descriptions: `visible` is what the help screen shows,
// `parsing` adds the hidden positional problem file.
struct command_line {
    boost::program_options::options_description visible;
    boost::program_options::options_description hidden;
    boost::program_options::options_description parsing;
    boost::program_options::positional_options_description positional;

    // Values are written into settings when the parsed line is notified.
    explicit command_line(run_settings& settings);

    // Parses, stores and notifies; the library's errors leave as exceptions.
    // Returns whether help was asked for.
    bool parse(int argc, const char* const argv[]) const;
};

} // namespace korvel
