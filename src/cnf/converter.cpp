#include "cnf/converter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <boost/program_options.hpp>

#include "cnf/benchmark_name.h"
#include "cnf/circuit_order.h"
#include "cnf/clause_sequence.h"
#include "cnf/cnf_formula.h"
#include "cnf/dimacs_reader.h"
#include "cnf/output_buffer.h"
#include "cnf/problem_writer.h"
#include "cnf/variable_order.h"
#include "format/output_file.h"

namespace po = boost::program_options;

namespace korvel::cnf {

namespace {

const char* const program = "korvel-cnf";

const char* const usage_text =
    "Usage: korvel-cnf [options] [input.cnf]\n"
    "\n"
    "Converts a DIMACS CNF file (standard input when it is missing or '-')\n"
    "into a korvel SAT problem file, written to standard output.\n"
    "\n"
    "Options";

struct settings {
    std::string input, output;
    bool help = false;
    bool file_order = false;
};

po::options_description visible_options(settings& chosen) {
    po::options_description visible(usage_text);
    visible.add_options()
        ("help,h", po::bool_switch(&chosen.help), "produce help message")
        ("output,o", po::value(&chosen.output)->value_name("FILE"),
         "write the problem to FILE instead of standard output")
        ("file-order", po::bool_switch(&chosen.file_order),
         "declare x1 ... xV in turn and write the clauses as read, instead of "
         "in an order that keeps each clause's variables close");
    return visible;
}

void parse(int argc, const char* const argv[], settings& chosen, const po::options_description& visible) {
    po::options_description all;
    all.add(visible).add_options()("input", po::value(&chosen.input));
    po::positional_options_description positional;
    positional.add("input", 1);
    po::variables_map map;
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), map);
    po::notify(map);
}

struct closer {
    void operator()(std::FILE* file) const {
        if (file != stdin) std::fclose(file);
    }
};

int convert(const settings& chosen, std::ostream& err) {
    const bool from_stdin = chosen.input.empty() || chosen.input == "-";
    const std::string input_name = from_stdin ? "<stdin>" : chosen.input;
    std::unique_ptr<std::FILE, closer> in(from_stdin ? stdin : std::fopen(chosen.input.c_str(), "rb"));
    if (!in) {
        err << program << ": cannot open " << input_name << ": " << std::strerror(errno) << '\n';
        return 1;
    }

    std::optional<format::output_file> file;
    if (!chosen.output.empty()) file.emplace(chosen.output);
    const std::string output_name = file ? chosen.output : "standard output";

    output_buffer out(file ? file->file() : stdout);
    problem_writer writer(out, input_name, benchmark_name(from_stdin ? "" : chosen.input));
    cnf_formula formula;
    const auto warn = [&](long line, const std::string& message) {
        err << program << ": " << input_name << ':' << line << ": warning: " << message << '\n';
    };
    try {
        read_dimacs(in.get(), formula, warn);
    } catch (const dimacs_error& error) {
        err << program << ": " << input_name << ':' << error.line << ": " << error.what() << '\n';
        return 1;
    } catch (const read_error& error) {
        err << program << ": cannot read " << input_name << ": " << error.what() << '\n';
        return 1;
    }
    if (chosen.file_order) {
        std::vector<std::size_t> as_read(formula.clause_count());
        std::iota(as_read.begin(), as_read.end(), std::size_t{0});
        writer.write(formula, ordering::file, file_order(formula), as_read);
    } else if (const std::optional<std::vector<int>> circuit = circuit_order(formula)) {
        writer.write(formula, ordering::circuit, *circuit, clause_sequence(formula, *circuit));
    } else {
        const std::vector<int> order = centre_of_gravity_order(formula);
        writer.write(formula, ordering::clauses, order, clause_sequence(formula, order));
    }
    try {
        out.flush();
    } catch (const write_error& error) {
        err << program << ": cannot write " << output_name << ": " << error.what() << '\n';
        return 1;
    }
    if (file) file->commit();
    return 0;
}

} // namespace

int run_converter(int argc, const char* const argv[], std::ostream& err) {
    try {
        settings chosen;
        const po::options_description visible = visible_options(chosen);
        parse(argc, argv, chosen, visible);
        if (chosen.help) {
            std::cout << visible << '\n';
            return 0;
        }
        return convert(chosen, err);
    } catch (const po::error& error) {
        err << program << ": " << error.what() << "\nTry 'korvel-cnf --help' for more information.\n";
    } catch (const write_error& error) {
        err << program << ": cannot write: " << error.what() << '\n';
    } catch (const std::exception& error) {
        err << program << ": " << error.what() << '\n';
    }
    return 1;
}

} // namespace korvel::cnf
