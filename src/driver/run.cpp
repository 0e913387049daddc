/*
 * Carries one run from the arguments to the exit status. run wraps run_guarded, which parses the
 * options, prints the banner, opens the file and passes it to solve; solve starts the BDD package
 * before anything is read, then reads, validates and picks the solver by record.logic. A failure
 * either prints its message and returns 1 on the spot, or throws and is worded by the handlers in
 * run, which also end in 1.
 */
#include "driver/run.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include <bdd.h>

#include "driver/option_errors.h"
#include "driver/options.h"
#include "package/start.h"
#include "reach/solve_reach.h"
#include "reader/read_problem.h"
#include "sat/solve_sat.h"

namespace korvel {

namespace {

void print_banner(const run_settings& settings) {
    std::cout << "korvel parameters:" << std::endl
              << "  formula file:       " << settings.problem_file << std::endl
              << "  bdd node number:    " << settings.node_number << std::endl
              << "  bdd cache size:     " << settings.cache_size << std::endl
              << "  stop at solution:   " << (settings.stop_at_solution ? "yes" : "no") << std::endl
              << std::endl;
}

void print_variable_tables(const sat::bdd_builder& builder) {
    std::cout << "--- variables ---\n";
    builder.variables.print();
    std::cout << "--- variables0 ---\n";
    builder.variables0.print();
    std::cout << "--- variables1 ---\n";
    builder.variables1.print();
}

// A directory opens as a stream but reads as nothing; it is no problem file.
bool open_problem_file(std::ifstream& file, const std::string& name) {
    // With an error code the check does not throw: a missing path counts as no directory, and the
    // open below then fails.
    std::error_code ignored;
    if (std::filesystem::is_directory(name, ignored)) return false;
    file.open(name);
    return static_cast<bool>(file);
}

int solve(const run_settings& settings, std::ifstream& file) {
    // The package reports a failed start only through its result (its error
    // handler is not installed yet); going on would use tables it never got.
    if (const int error = package::start(settings.node_number, settings.cache_size); error < 0) {
        std::cerr << "BDD error: " << bdd_errstring(error) << std::endl;
        return 1;
    }

    sat::parse_result record;
    sat::read_problem(file, settings.problem_file, sat::blank_skipper(';'), record);
    record.validate();
    if (settings.debug) print_variable_tables(record.builder);

    // The match is exact: a logic of "sat" would reach the throw, which run prints as "parse
    // error: Unknown logic sat".
    if (record.logic == "SAT")
        sat::solve_sat(record);
    else if (record.logic == "REACH")
        sat::solve_reach(record, settings.problem_file, settings.stop_at_solution,
                         /*backtracking=*/true, /*on_disk=*/false);
    else
        throw std::runtime_error("Unknown logic " + record.logic);
    return 0;
}

int run_guarded(int argc, const char* const argv[]) {
    run_settings settings;
    const command_line options(settings);
    const bool help = options.parse(argc, argv);
    // A command line without a problem file is answered like a request for help, with the usage
    // text and status 1.
    if (help || settings.problem_file.empty()) {
        std::cout << options.visible << "\n";
        return 1;
    }

    print_banner(settings);
    std::ifstream file;
    if (!open_problem_file(file, settings.problem_file)) {
        std::cout << "Error reading formula file: " << settings.problem_file << std::endl;
        return 1;
    }
    return solve(settings, file);
}

} // namespace

int run(int argc, const char* const argv[]) {
    // An option error is also a std::exception, so its handler must come before that one for
    // option_error_message to fill in its placeholders. The size check in the options throws a
    // plain po::error, whose text is already complete and which the std::exception handler prints.
    try {
        return run_guarded(argc, argv);
    } catch (const std::runtime_error& error) {
        std::cout << "parse error: " << error.what() << std::endl;
    } catch (const boost::program_options::error_with_option_name& error) {
        std::cout << "error: " << option_error_message(error) << "\n";
    } catch (const std::exception& error) {
        std::cout << "error: " << error.what() << "\n";
    } catch (...) {
        std::cout << "Exception of unknown type!\n";
    }
    return 1;
}

} // namespace korvel
