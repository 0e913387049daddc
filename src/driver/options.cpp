/*
 * Binds the command line to a run_settings object: the constructor registers options that hold
 * pointers into the caller's settings, and parse fills them in. Values already in settings become
 * the defaults, so settings must be initialised before the constructor runs and must outlive the
 * command_line. Parsing uses the combined description, while the help screen shows only the
 * visible one.
 */
#include "driver/options.h"

namespace po = boost::program_options;

namespace korvel {

namespace {

// The library prints this caption followed by a colon, which is why it ends in a bare "Options".
const char* const usage_text =
    "Usage: korvel [options] [filename]\n"
    "\n"
    "Reads a bdd problem (SAT or REACH) from file and tries to solve it.\n"
    "\n"
    "Typical values for node number and cache size are:\n"
    "\n"
    "         node number      cache size\n"
    "small       10000             1000\n"
    "medium     100000            10000\n"
    "large     1000000          variable\n"
    "\n"
    "Options";

constexpr unsigned line_length = 80;

// The package divides by both sizes while it starts: values below 2 would
// crash it, so they are refused with the option's name like any bad value.
auto at_least_two(const char* option) {
    return [option](int value) {
        // A cache size of 1 throws "the argument ('1') for option '--cache-size' is invalid: ..."
        // and 2 passes; default values go through the same check.
        if (value < 2)
            throw po::error(std::string("the argument ('") + std::to_string(value) +
                            "') for option '--" + option +
                            "' is invalid: the bdd package needs at least 2");
    };
}

} // namespace

command_line::command_line(run_settings& settings)
    : visible(usage_text, line_length, line_length / 2),
      hidden(line_length, line_length / 2),
      parsing(line_length, line_length / 2) {
    visible.add_options()
        ("help,h", "produce help message")
        ("node-number,n",
         po::value<int>(&settings.node_number)->default_value(settings.node_number)
             ->notifier(at_least_two("node-number")),
         "node number of the bdd package (Buddy)")
        ("cache-size,c",
         po::value<int>(&settings.cache_size)->default_value(settings.cache_size)
             ->notifier(at_least_two("cache-size")),
         "cache size of the bdd package (Buddy)")
        ("stop-at-solution,s",
         po::value<bool>(&settings.stop_at_solution)->default_value(settings.stop_at_solution),
         "stop the algorithm as soon as a solution is found")
        ("debug,d", po::value<bool>(&settings.debug)->default_value(settings.debug),
         "print debug information");
    hidden.add_options()
        ("input-file", po::value<std::string>(&settings.problem_file), "input file");
    // add copies the options registered so far, so both groups must be filled before this line.
    parsing.add(visible).add(hidden);
    positional.add("input-file", 1);
}

bool command_line::parse(int argc, const char* const argv[]) const {
    po::variables_map values;
    po::store(po::command_line_parser(argc, argv).options(parsing).positional(positional).run(),
              values);
    // Settings are written and the size checks run here, not in store, so a bad size throws even
    // when help was asked for.
    po::notify(values);
    return values.count("help") > 0;
}

} // namespace korvel
