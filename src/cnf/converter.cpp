/*
 * Takes the command line through to an exit status. In both modes the CNF is read whole and its
 * variable order chosen; then either the problem is written or korvel's report is turned into an
 * answer, both through one output buffer. Answering works out the order anew from the same CNF,
 * which is why it needs the same --file-order as the conversion. Failures tied to a named file are
 * mostly reported where they arise; the rest travel as exceptions to run_converter.
 */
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
#include "cnf/clause_sequence.h"
#include "cnf/cnf_formula.h"
#include "cnf/declared_order.h"
#include "cnf/dimacs_answer.h"
#include "cnf/dimacs_reader.h"
#include "cnf/output_buffer.h"
#include "cnf/problem_writer.h"
#include "cnf/report_answer.h"
#include "cnf/sat_report.h"
#include "format/output_file.h"

namespace po = boost::program_options;

namespace korvel::cnf {

namespace {

const char* const program = "korvel-cnf";

const char* const usage_text =
    "Usage: korvel-cnf [options] [input.cnf]\n"
    "       korvel-cnf --answer REPORT [options] [input.cnf]\n"
    "\n"
    "Converts a DIMACS CNF file (standard input when it is missing or '-')\n"
    "into a korvel SAT problem file, written to standard output. With\n"
    "--answer, reads korvel's report on that problem instead and writes the\n"
    "answer as SAT solvers and model counters print it.\n"
    "\n"
    "Options";

// Filled while the command line is parsed and only read afterwards. An empty input or output
// stands for the standard stream, and an unset answer means conversion.
struct settings {
    std::string input, output;
    std::optional<std::string> answer;  // the report's path, when answering
    bool help = false;
    bool file_order = false;
};

// The returned description keeps references into chosen and writes through them when po::notify
// runs, so chosen must outlive it.
po::options_description visible_options(settings& chosen) {
    po::options_description visible(usage_text);
    visible.add_options()
        ("help,h", po::bool_switch(&chosen.help), "produce help message")
        ("output,o", po::value(&chosen.output)->value_name("FILE"),
         "write the problem (or the answer) to FILE instead of standard output")
        ("file-order", po::bool_switch(&chosen.file_order),
         "declare x1 ... xV in turn and write the clauses as read, instead of "
         "in an order that keeps each clause's variables close")
        ("answer", po::value<std::string>()->value_name("REPORT")->notifier([&chosen](const std::string& report) {
             // Runs only when --answer is given, so the optional stays unset otherwise.
             chosen.answer = report;
         }),
         "read korvel's report on the problem converted from input.cnf (with "
         "the same --file-order; '-' for standard input) and write the answer: "
         "the s and v lines of SAT solvers and the 'c s' lines of model counters");
    return visible;
}

void parse(int argc, const char* const argv[], settings& chosen, const po::options_description& visible) {
    po::options_description all;
    // The input option joins only this combined description, which keeps it out of the help
    // screen.
    all.add(visible).add_options()("input", po::value(&chosen.input));
    po::positional_options_description positional;
    // At most one bare word is taken as the input; a second one makes the parser throw a
    // po::error.
    positional.add("input", 1);
    po::variables_map map;
    po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), map);
    // Storing only fills the map; this step copies the values into chosen and runs the notifier of
    // --answer.
    po::notify(map);
}

// Leaves stdin open, as it was not opened here. unique_ptr does not call its deleter for a null
// pointer, so fclose gets an open file.
struct closer {
    void operator()(std::FILE* file) const {
        if (file != stdin) std::fclose(file);
    }
};
using input_file = std::unique_ptr<std::FILE, closer>;

// The file named, or standard input for "-"; null after a message.
input_file open_input(const std::string& name, const std::string& shown_name, std::ostream& err) {
    input_file in(name == "-" ? stdin : std::fopen(name.c_str(), "rb"));
    if (!in) err << program << ": cannot open " << shown_name << ": " << std::strerror(errno) << '\n';
    return in;
}

// The problem korvel-cnf writes for the CNF.
void write_problem(const cnf_formula& formula, const declared_order& order, const std::string& input_name,
                   const std::string& benchmark, output_buffer& out) {
    // Constructing the writer already puts the first comment line into out.
    problem_writer writer(out, input_name, benchmark);
    std::vector<std::size_t> clauses(formula.clause_count());
    // File order keeps the clauses as read, 0, 1, 2 and so on; both other orderings sort them to
    // follow the variables.
    if (order.how == ordering::file)
        std::iota(clauses.begin(), clauses.end(), std::size_t{0});
    else
        clauses = clause_sequence(formula, order.variables);
    writer.write(formula, order.how, order.variables, clauses);
}

// The answer to the CNF from korvel's report on its problem; false after a
// message.
bool answer(const std::string& report_path, const cnf_formula& formula, const declared_order& order,
            const std::string& input_name, output_buffer& out, std::ostream& err) {
    const std::string report_name = report_path == "-" ? "<stdin>" : report_path;
    const input_file in = open_input(report_path, report_name, err);
    if (!in) return false;
    // The handlers cover trouble with the report. A write_error, possible once the buffer fills,
    // passes on to run_converter.
    try {
        const sat_report report = read_sat_report(read_all(in.get()));
        write_answer(out, answer_from_report(report, formula, order.variables, input_name));
        return true;
    } catch (const read_error& error) {
        err << program << ": cannot read " << report_name << ": " << error.what() << '\n';
    } catch (const report_error& error) {
        err << program << ": " << report_name << ": " << error.what() << '\n';
    }
    return false;
}

int convert(const settings& chosen, std::ostream& err) {
    const bool from_stdin = chosen.input.empty() || chosen.input == "-";
    // One stream cannot serve two readers: the CNF is read first and would take bytes meant for
    // the report.
    if (chosen.answer && *chosen.answer == "-" && from_stdin) {
        err << program << ": the report and the CNF cannot both come from standard input: name the CNF file\n";
        return 1;
    }
    const std::string input_name = from_stdin ? "<stdin>" : chosen.input;
    // Opened before the output is set up, so an input that cannot be opened returns without an
    // output file being involved.
    const input_file in = open_input(from_stdin ? "-" : chosen.input, input_name, err);
    if (!in) return 1;

    std::optional<format::output_file> file;
    if (!chosen.output.empty()) file.emplace(chosen.output);
    const std::string output_name = file ? chosen.output : "standard output";

    // The buffer only borrows the stream, so file must stay alive while out is in use.
    output_buffer out(file ? file->file() : stdout);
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
    const declared_order order = choose_order(formula, chosen.file_order);
    if (!chosen.answer)
        write_problem(formula, order, input_name, benchmark_name(from_stdin ? "" : chosen.input), out);
    else if (!answer(*chosen.answer, formula, order, input_name, out, err))
        return 1;
    try {
        // Text still below the buffer's capacity reaches the stream only here, since output_buffer
        // has no destructor that would write it.
        out.flush();
    } catch (const write_error& error) {
        err << program << ": cannot write " << output_name << ": " << error.what() << '\n';
        return 1;
    }
    // Reached only after a successful flush; each earlier failure returns or throws past it.
    if (file) file->commit();
    return 0;
}

} // namespace

int run_converter(int argc, const char* const argv[], std::ostream& err) {
    try {
        // Declared before visible, which refers to it.
        settings chosen;
        const po::options_description visible = visible_options(chosen);
        parse(argc, argv, chosen, visible);
        // Checked after parsing, so a bad option beside --help still gives an error and status 1.
        if (chosen.help) {
            std::cout << visible << '\n';
            return 0;
        }
        return convert(chosen, err);
    } catch (const po::error& error) {
        err << program << ": " << error.what() << "\nTry 'korvel-cnf --help' for more information.\n";
    } catch (const write_error& error) {
        // Catches blocks that fail while text is still being produced; a failure of the final
        // flush is handled in convert, where the output's name is known.
        err << program << ": cannot write: " << error.what() << '\n';
    } catch (const std::exception& error) {
        // Must stay the last handler, because the two types above derive from std::exception too.
        err << program << ": " << error.what() << '\n';
    }
    return 1;
}

} // namespace korvel::cnf
