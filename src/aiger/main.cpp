// korvel-aig: reads an AIGER model and writes the REACH problem of its
// safety property, for korvel to solve.

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <utility>

#include <sys/stat.h>

#include <boost/program_options.hpp>

#include "aiger/answering/read_report.h"
#include "aiger/answering/witness.h"
#include "aiger/checking/check.h"
#include "aiger/checking/cpu_budget.h"
#include "aiger/checking/korvel_program.h"
#include "aiger/reading/read_aiger.h"
#include "aiger/writing/write_reach.h"
#include "format/output_file.h"

namespace po = boost::program_options;

namespace {

// Runs one of three jobs picked on the command line: convert a circuit, turn a report into a
// witness, or answer the property itself. Option values land, mostly as text, in one settings
// object, and small parsers turn that text into the library's option structures, throwing
// po::error on malformed input. The chosen job reads its model, calls the library and hands a
// writing callback to write_output, so that standard output and files share one path. Failures
// travel as exceptions, gaining the name of the file at fault on the way, and main turns them into
// one message and exit status 1.
struct settings {
    std::string input = "-";
    std::string output;
    std::string property = "0";
    bool whole_model = false;
    bool no_simplify = false;
    bool no_reorder = false;
    std::string rehearsal_work = std::to_string(korvel::ordering::rehearsal_budget().work);
    std::string plain_work = std::to_string(korvel::ordering::rehearsal_budget().plain_work);
    std::string conflict_limit = std::to_string(korvel::aiger::simplify_options().conflict_limit);
    std::string witness;  // korvel's report to answer with a witness
    bool check = false;
    std::string time_limit;  // none: the last engine runs until it answers
    std::string engines = "all";
    // Expert settings, derived from the time limit where empty.
    std::string search_conflicts;
    std::string abstraction_rounds;
    std::string korvel_seconds;
    std::string korvel;  // the program --check runs
    std::string certificate;  // where --check writes the certificate of a "0"
};

// The options block is passed in, so hidden options such as the positional input stay out of the
// help.
void print_usage(std::ostream& out, const po::options_description& visible) {
    out << "Usage: korvel-aig [options] [FILE]\n"
           "       korvel-aig --witness REPORT [options] FILE\n"
           "       korvel-aig --check [options] [FILE]\n"
           "Reads an AIGER model (aag or aig) from FILE, or from standard input when FILE\n"
           "is - or missing, and writes the REACH problem of its safety property; with\n"
           "--witness, the AIGER witness of korvel's REPORT on that problem instead; with\n"
           "--check, the witness of its own answer (bounded search, abstraction, korvel).\n\n"
        << visible;
}

// Also serves as a check: main calls it early and drops the result, so a bad index is refused
// before a model is read.
korvel::aiger::conversion_options choose_property(const std::string& text) {
    korvel::aiger::conversion_options options;
    if (text == "any") {
        options.any_property = true;
        return options;
    }
    // Nine digits at most keep the value to 999,999,999, which fits 32 bits, so neither stoul nor
    // the cast below can overflow. Testing for digits also refuses signs: stoul alone would accept
    // "-1" and wrap it to a huge index.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw po::error("the argument ('" + text + "') for option '--property' is invalid: expected an index or 'any'");
    options.property = static_cast<std::uint32_t>(std::stoul(text));
    return options;
}

// korvel-aig's words for an output file that could not be written.
std::runtime_error output_error(const korvel::format::output_file::failure& failure, const std::string& target) {
    using step = korvel::format::output_file::step;
    // The error number comes from the failure object, not from errno, which calls made since the
    // failure may have changed.
    const std::string reason = std::strerror(failure.error_number);
    // Messages name the file that the failed step worked on: the target when no temporary file
    // could be made, the temporary file once it has a name.
    switch (failure.where) {
    case step::create:
        return std::runtime_error(target + ": cannot create a temporary file beside it: " + reason);
    case step::open:
        return std::runtime_error(failure.temporary + ": cannot open: " + reason);
    case step::write:
        return std::runtime_error(failure.temporary + ": cannot write: " + reason);
    case step::rename:
        // Leaves the switch for the return below it, so that the function ends in a return
        // whatever value the step holds.
        break;
    }
    return std::runtime_error(target + ": cannot replace it with the written file: " + reason);
}

// Standard output, or a file that appears only once it is complete.
void write_output(const std::string& target, const std::function<void(std::ostream&)>& write) {
    // An empty target means that -o was not given, and is treated like "-".
    if (target.empty() || target == "-") {
        write(std::cout);
        std::cout.flush();
        // Tested after the flush, since text still in the buffer may fail to reach a full disk or
        // a closed pipe only then.
        if (!std::cout) throw std::runtime_error("cannot write to standard output");
        return;
    }
    // Only the output file's own failures are translated here. An exception thrown by the
    // callback, such as a conversion_error, passes through to the caller, which knows which input
    // to blame.
    try {
        korvel::format::output_file out(target);
        write(out.stream());
        // Reached only when the callback returned normally: if it throws, the commit is skipped
        // and the target is not replaced by a partial file.
        out.commit();
    } catch (const korvel::format::output_file::failure& failure) {
        throw output_error(failure, target);
    }
}

std::string shown_name(const std::string& file) { return file == "-" ? "<stdin>" : file; }

korvel::aiger::model read_model(const std::string& input) {
    if (input == "-") return korvel::aiger::read_aiger(std::cin, shown_name(input));
    // Opened as binary because the aig form stores its gates as raw bytes, which a text
    // translation could alter.
    std::ifstream in(input, std::ios::binary);
    if (!in) throw std::runtime_error(input + ": cannot open: " + std::strerror(errno));
    return korvel::aiger::read_aiger(in, shown_name(input));
}

// Parse errors get the report's name in front; the "cannot open" error thrown inside the try block
// already carries it.
korvel::aiger::reach_report read_report(const std::string& report) {
    try {
        if (report == "-") return korvel::aiger::read_report(std::cin);
        std::ifstream in(report);
        if (!in) throw std::runtime_error(report + ": cannot open: " + std::strerror(errno));
        return korvel::aiger::read_report(in);
    } catch (const korvel::aiger::report_error& e) {
        throw std::runtime_error(shown_name(report) + ": " + e.what());
    }
}

// Shared parser for whole numbers. Eighteen digits at most keep the value below 10^18, so stoull
// cannot overflow, and signs, spaces and an empty text are refused. The option's name and the
// expected kind of value only serve the message.
std::uint64_t count_of(const std::string& text, const char* option, const char* expected) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        throw po::error("the argument ('" + text + "') for option '--" + option + "' is invalid: expected " + expected);
    return std::stoull(text);
}

std::uint64_t conflict_limit_of(const std::string& text) {
    return count_of(text, "sat-conflicts", "a count of conflicts");
}

// A rehearsal's work, in nodes made (at most 18 digits, so within a long).
long work_of(const std::string& text, const char* option) {
    return static_cast<long>(count_of(text, option, "a count of nodes"));
}

// Accepts plain decimals such as "90", "1.5" or ".5"; signs, exponents, "inf" and "nan" fail the
// character test.
double seconds_of(const std::string& text, const char* option) {
    const std::string expected =
        "the argument ('" + text + "') for option '--" + option + "' is invalid: expected seconds";
    // Two dots are found by comparing the first with the last: in "1.2.3" they stand at 1 and 3.
    // Without any dot both searches give npos and agree. A lone "." must be refused by hand, as
    // stod would throw invalid_argument, which is not a po::error.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".")
        throw po::error(expected);
    return std::stod(text);
}


// Used by all three jobs. A witness depends on this: the report speaks of the problem written
// under the same options, so both runs must derive them in the same way.
korvel::aiger::conversion_options conversion_options_of(const settings& s) {
    korvel::aiger::conversion_options options = choose_property(s.property);
    // A model from standard input has no file name, so the source name stays empty instead of "-".
    options.source_name = s.input == "-" ? "" : s.input;
    options.whole_model = s.whole_model;
    // The switches are stored as "no_..." because an absent switch reads false; they are turned
    // round here, so that simplifying and reordering are on by default.
    options.simplify = !s.no_simplify;
    options.simplification.conflict_limit = conflict_limit_of(s.conflict_limit);
    options.reorder = !s.no_reorder;
    options.rehearsal.work = work_of(s.rehearsal_work, "rehearsal-work");
    options.rehearsal.plain_work = work_of(s.plain_work, "rehearsal-plain-work");
    return options;
}

// A comma-separated list of the engines --check may use, or all.
korvel::aiger::check_engines engines_of(const std::string& text) {
    korvel::aiger::check_engines engines;
    // Keeps the defaults of check_engines. The word counts only alone: "all,ic3" goes through the
    // list below and is refused, since no engine is called "all".
    if (text == "all") return engines;
    // Start with everything off, so that the list turns on just what it names: "search,ic3" sets
    // two flags and leaves the other four false.
    engines = {false, false, false, false, false, false};
    // The pointers lead into the local engines object, so setting a flag through the table changes
    // the value returned. A new engine needs an entry here, a value in the line above and its name
    // in the message below.
    const std::pair<const char*, bool*> names[] = {
        {"search", &engines.search},           {"induction", &engines.induction},
        {"ic3", &engines.ic3},                 {"abstraction", &engines.abstraction},
        {"invariants", &engines.invariants},   {"korvel", &engines.korvel},
    };
    std::istringstream list(text);
    std::string name;
    // An empty text has to start as invalid: getline would yield no name from it, and the loop
    // would never find anything to refuse.
    bool valid = !text.empty();
    // Stops at the first unknown name, and an empty name between two commas counts as unknown.
    while (valid && std::getline(list, name, ',')) {
        auto known = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
        valid = known != std::end(names);
        // The test guards the dereference: for an unknown name, known is the end of the table.
        if (valid) *known->second = true;
    }
    if (!valid)
        throw po::error("the argument ('" + text + "') for option '--engines' is invalid: expected all or a "
                        "comma-separated list of search, induction, ic3, abstraction, invariants, korvel");
    return engines;
}

// An empty setting leaves the library's default in place. That is why these settings are kept as
// text: an explicit 0, which for abstraction rounds means none, stays distinct from an option not
// given.
korvel::aiger::check_options check_options_of(const settings& s) {
    korvel::aiger::check_options options;
    options.conversion = conversion_options_of(s);
    if (!s.time_limit.empty()) options.time_limit = seconds_of(s.time_limit, "time-limit");
    options.engines = engines_of(s.engines);
    if (!s.search_conflicts.empty())
        options.search_conflicts = count_of(s.search_conflicts, "search-conflicts", "a count of conflicts");
    // Clamps instead of wrapping: 5,000,000,000 becomes 4,294,967,295, where a bare cast would
    // give 705,032,704.
    if (!s.abstraction_rounds.empty())
        options.abstraction_rounds = static_cast<std::uint32_t>(std::min<std::uint64_t>(
            count_of(s.abstraction_rounds, "abstraction-rounds", "a count of rounds"), UINT32_MAX));
    if (!s.korvel_seconds.empty()) options.korvel_seconds = seconds_of(s.korvel_seconds, "korvel-seconds");
    return options;
}

int convert(const settings& s) {
    const korvel::aiger::model model = read_model(s.input);
    const korvel::aiger::conversion_options options = conversion_options_of(s);
    // The conversion runs inside write_output's callback, so a conversion_error surfaces here
    // after passing through it and is reported against the input.
    try {
        write_output(s.output, [&](std::ostream& out) { korvel::aiger::write_reach(model, options, out); });
    } catch (const korvel::aiger::conversion_error& e) {
        throw std::runtime_error(shown_name(s.input) + ": " + e.what());
    }
    return 0;
}

int answer_with_witness(const settings& s) {
    // One stream cannot supply both texts. As the input defaults to "-", this also catches a
    // command that reads the report from standard input and names no FILE.
    if (s.input == "-" && s.witness == "-")
        throw std::runtime_error("the report comes from standard input, so the AIGER file must be named");
    const korvel::aiger::model model = read_model(s.input);
    const korvel::aiger::reach_report report = read_report(s.witness);
    korvel::aiger::aiger_witness witness;
    // The two handlers blame different files: the model when it cannot be converted, the report
    // when it does not lead to a witness.
    try {
        witness = korvel::aiger::witness_of(model, conversion_options_of(s), report);
    } catch (const korvel::aiger::conversion_error& e) {
        throw std::runtime_error(shown_name(s.input) + ": " + e.what());
    } catch (const korvel::aiger::witness_error& e) {
        throw std::runtime_error(shown_name(s.witness) + ": " + e.what());
    }
    // The witness is complete by now, so an error in building it leaves the output untouched.
    write_output(s.output, [&](std::ostream& out) { korvel::aiger::write_witness(witness, out); });
    return 0;
}

// The witness and the certificate leave in one piece: a signal that
// would end the process waits until they are written. The certificate
// goes first, so that a certificate that cannot be written leaves no
// witness either.
void write_whole(const settings& s, const korvel::aiger::check_result& result) {
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, sig);
    // Blocked signals stay pending rather than being lost. The previous mask is saved so that it
    // can be put back exactly, including signals that were already blocked when the program
    // started.
    sigprocmask(SIG_BLOCK, &ending, &before);
    try {
        // The text is empty when the result brings no certificate; the named file is then not
        // written, even if --certificate was given.
        if (!result.certificate.empty())
            write_output(s.certificate, [&](std::ostream& out) { out << result.certificate; });
        write_output(s.output, [&](std::ostream& out) { korvel::aiger::write_witness(result.witness, out); });
    } catch (...) {
        // The mask must be restored on this path too, or the process would go on deaf to these
        // signals while main reports the error.
        sigprocmask(SIG_SETMASK, &before, nullptr);
        throw;
    }
    // A signal that arrived during the writing takes effect here, after both outputs are finished.
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

// Exit status of a check that spent its limits without an answer.
constexpr int no_answer = 2;

// Tells whether two names lead to one file, through links or different spellings, such as "m.aag"
// and "./m.aag".
bool same_file(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    // Equal names settle it without touching the disk, which also covers an output that does not
    // exist yet, where stat would fail.
    if (a == b) return true;
    // Device and inode together identify a file; an inode number alone can recur on another
    // device.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The certificate's form, from its name; refused before any work where it
// could not be written, or would replace the model or the witness.
korvel::aiger::aiger_form certificate_form(const settings& s) {
    korvel::aiger::aiger_form form;
    if (!korvel::aiger::form_of_name(s.certificate, form))
        throw std::runtime_error(s.certificate + ": a certificate's name ends in .aag or .aig, the AIGER form to write");
    // Standard input has no path to compare, so "-" is left out; the same goes for standard output
    // below.
    if (s.input != "-" && same_file(s.certificate, s.input))
        throw std::runtime_error(s.certificate + ": is the model itself: the certificate needs a file of its own");
    if (!s.output.empty() && s.output != "-" && same_file(s.certificate, s.output))
        throw std::runtime_error(s.certificate + ": is the witness's file too (-o): the certificate needs a file of its own");
    try {
        // Built and destroyed without a commit: this only tries out whether a file can be started
        // there, so an unwritable folder is reported before a long check. A write can still fail
        // later, in write_whole.
        korvel::format::output_file probe(s.certificate);
    } catch (const korvel::format::output_file::failure& failure) {
        throw output_error(failure, s.certificate);
    }
    return form;
}

int check_circuit(const settings& s) {
    // Options and certificate name are settled before the model is read, so that a mistake in them
    // costs no reading time.
    korvel::aiger::check_options options = check_options_of(s);
    if (!s.certificate.empty()) options.certificate = certificate_form(s);
    const korvel::aiger::model model = read_model(s.input);
    korvel::aiger::check_result result;
    try {
        // The result is dropped: the call is made for the conversion_error it may throw, before
        // any engine starts.
        korvel::aiger::chosen_literals(model, options.conversion);
        // This variable does not hide the namespace of the same name in the lines after it,
        // because a name in front of :: is looked up among namespaces and types only.
        const korvel::aiger::korvel_program korvel(s.korvel);
        // The limit counts korvel-aig's whole run, the reading included.
        options.spent_before = korvel::aiger::cpu_budget::used();
        // The stream passed is standard error, which keeps standard output free for the witness.
        result = korvel::aiger::check(model, options, korvel, std::cerr);
    } catch (const korvel::aiger::conversion_error& e) {
        throw std::runtime_error(shown_name(s.input) + ": " + e.what());
    }
    // Nothing is written without an answer, so scripts should look at the status: 0 for an answer,
    // 2 for none, 1 for an error.
    if (!result.answered) return no_answer;
    write_whole(s, result);
    return 0;
}

} // namespace

// Parses the options, checks how they combine and starts one job, whose return value becomes the
// exit status.
int main(int argc, char* argv[]) {
    settings s;
    po::options_description visible("Options");
    // Defaults taken from the settings object are read while this table is built, so the help
    // shows the library's own numbers. Options without a default leave their setting as
    // initialised, which is how "not given" is recognised later.
    visible.add_options()
        ("help,h", "print this help and exit")
        ("output,o", po::value(&s.output)->value_name("OUT"),
         "write the problem to OUT instead of standard output; OUT appears only "
         "when the conversion succeeds")
        ("property,p", po::value(&s.property)->value_name("N|any")->default_value("0"),
         "the bad-state property (or, without any, the output) whose failure makes "
         "a state final, counted from 0; 'any' for the disjunction of all")
        ("no-cone", po::bool_switch(&s.whole_model),
         "keep every input, latch and AND gate, also those that the property and "
         "the constraints cannot depend on (and simplify nothing)")
        ("no-simplify", po::bool_switch(&s.no_simplify),
         "write the circuit as it stands, over the cone of influence only: no "
         "merged gates, constants or equivalent signals")
        ("no-reorder", po::bool_switch(&s.no_reorder),
         "declare the variables in the static order, depth first along the "
         "next-state functions, without rehearsing korvel's fixpoint")
        ("rehearsal-work", po::value(&s.rehearsal_work)->value_name("N")->default_value(s.rehearsal_work),
         "the work that rehearsing korvel's fixpoint to find the variable order "
         "may do: BDD nodes made, each position a reordering tries counted as 8")
        ("rehearsal-plain-work", po::value(&s.plain_work)->value_name("N")->default_value(s.plain_work),
         "the work of a first rehearsal of korvel's whole run in the static "
         "order, counted the same way: a problem whose run ends within it "
         "keeps that order; 0 reorders from the start")
        ("sat-conflicts", po::value(&s.conflict_limit)->value_name("N")->default_value(s.conflict_limit),
         "the SAT solver's conflicts that proving equivalent signals may spend; "
         "0 merges none")
        ("witness", po::value(&s.witness)->value_name("REPORT"),
         "read korvel's report on the problem that the same command without "
         "--witness writes (- for standard input) and write the AIGER witness "
         "of FILE instead")
        ("check", po::bool_switch(&s.check),
         "answer FILE's property with a witness of its own: bounded search and "
         "k-induction with CaDiCaL, IC3, korvel on abstractions of the circuit "
         "and on the circuit itself")
        ("time-limit", po::value(&s.time_limit)->value_name("S"),
         "--check: CPU seconds of korvel-aig and every process it starts, all "
         "engines together (default: no limit, the last engine runs until it "
         "answers)")
        ("engines", po::value(&s.engines)->value_name("LIST")->default_value(s.engines),
         "--check, for experts: the engines to use, comma-separated, of search, "
         "induction, ic3, abstraction, invariants, korvel")
        ("search-conflicts", po::value(&s.search_conflicts)->value_name("N"),
         "--check, for experts: the SAT solver's conflicts of the bounded "
         "search's first run (default: 1,200 a second of the time limit)")
        ("abstraction-rounds", po::value(&s.abstraction_rounds)->value_name("N"),
         "--check, for experts: korvel's runs on abstractions, at most; 0 "
         "tries none (default 8)")
        ("korvel-seconds", po::value(&s.korvel_seconds)->value_name("S"),
         "--check, for experts: korvel's share of CPU time, all its runs and "
         "their rehearsals together (default: 45% of the time limit, 3% past 64 "
         "latches)")
        ("certificate", po::value(&s.certificate)->value_name("FILE"),
         "--check: with a \"0\", write its certificate to FILE: a witness "
         "circuit that a checker verifies on its own, in AIGER (aag or aig, as "
         "FILE's name ends); an engine whose proof gives none does not answer")
        ("korvel", po::value(&s.korvel)->value_name("PROGRAM"),
         "--check: the korvel program to run (default: the one beside korvel-aig, "
         "then one folder up, then korvel on PATH)");
    // Holds the positional argument's option apart from the visible ones: the parser knows it, the
    // help does not list it.
    po::options_description hidden;
    hidden.add_options()("input", po::value(&s.input));
    po::options_description all;
    all.add(visible).add(hidden);
    po::positional_options_description positional;
    // At most one positional argument is taken; a second one is a parse error.
    positional.add("input", 1);

    try {
        po::variables_map vm;
        po::store(po::command_line_parser(argc, argv).options(all).positional(positional).run(), vm);
        // Handled before notify and the checks below, so the help appears even beside a malformed
        // value such as "--property x".
        if (vm.count("help")) {
            print_usage(std::cout, visible);
            return 0;
        }
        // Only now are the parsed values copied into the settings, so every check of them has to
        // come after this line.
        po::notify(vm);
        choose_property(s.property);
        conflict_limit_of(s.conflict_limit);
        if (s.check && !s.witness.empty())
            throw po::error("--check and --witness answer in different ways: give one of them");
        if (!s.certificate.empty() && !s.check)
            throw std::runtime_error("--certificate FILE certifies --check's answers: give --check too");
        if (s.check) {
            check_options_of(s);
            return check_circuit(s);
        }
        return s.witness.empty() ? convert(s) : answer_with_witness(s);
    } catch (const po::error& e) {
        // The order of the handlers matters: po::error and bad_alloc both derive from
        // std::exception, so the general handler has to come last. Only mistakes in the options
        // get the hint about --help.
        std::cerr << "korvel-aig: " << e.what() << "\nTry 'korvel-aig --help' for more information.\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << "korvel-aig: out of memory\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "korvel-aig: " << e.what() << "\n";
        return 1;
    }
}
