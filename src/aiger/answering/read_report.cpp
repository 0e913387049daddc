/*
 * Turns the report's text into lines and lets the last non-empty one decide whether there is an
 * answer at all. Only after a REACH verdict are the variable names gathered, and their count then
 * fixes how many digits each state of the path must have. Lines are found by exact text or prefix,
 * so these strings must match what korvel prints. Whatever does not fit is thrown as a
 * report_error. Counting iterations is separate: it scans the raw text and needs no verdict.
 */
#include "aiger/answering/read_report.h"

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string_view>

namespace korvel::aiger {
namespace {

using lines = std::vector<std::string>;

lines split_lines(std::istream& in) {
    lines result;
    std::string line;
    while (std::getline(in, line)) {
        // A carriage return left by CRLF line ends would defeat the exact comparisons and the
        // blank-line tests below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.push_back(line);
    }
    return result;
}

// substr clamps to the text's length, so a text shorter than the prefix compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The first line of korvel's ways of ending a run without an answer: its
// own errors on standard output, and the package's on standard error for
// a report read with both.
const std::string* error_line(const lines& report) {
    // The earliest matching line of the report wins, whatever the order of these prefixes. The
    // pointer returned refers into the report and lives no longer than it.
    static const char* const prefixes[] = {"parse error: ", "error: ", "BDD error: ", "Error reading formula file",
                                           "Exception of unknown type"};
    for (const std::string& line : report)
        for (const char* prefix : prefixes)
            if (starts_with(line, prefix)) return &line;
    return nullptr;
}

lines::const_iterator find_line(const lines& report, std::string_view text) {
    return std::find(report.begin(), report.end(), text);
}

// "  variables: a b c", continued on lines of their own up to a blank line
// when long.
std::vector<std::string> declared_variables(const lines& report) {
    const std::string_view prefix = "  variables: ";
    auto line = std::find_if(report.begin(), report.end(),
                             [&](const std::string& l) { return starts_with(l, prefix); });
    if (line == report.end())
        throw report_error("the report names no variables: it is not korvel's report on a REACH problem");
    std::string names = line->substr(prefix.size());
    // The added space keeps the last name of one line from merging with the first of the next.
    for (++line; line != report.end() && !line->empty(); ++line) names += " " + *line;
    std::istringstream words(names);
    return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

// One row of the path: the state's number, then its digits.
bool read_row(const std::string& row, std::size_t expected_number, std::string& digits) {
    std::istringstream fields(row);
    std::string number, rest;
    // Exactly two fields are accepted: with 3 expected, "3 0110" passes, while "3 01 10" and "4
    // 0110" do not.
    if (!(fields >> number >> digits) || fields >> rest) return false;
    if (number != std::to_string(expected_number)) return false;
    return !digits.empty() && digits.find_first_not_of("01") == std::string::npos;
}

std::vector<std::string> validation_path(const lines& report, std::size_t variable_count) {
    auto line = find_line(report, "-              validation                      -");
    // The length test must come before the access two lines past the title. Rows start right after
    // the "iteration" line.
    if (line == report.end() || std::distance(line, report.end()) < 3 || *(line + 2) != "iteration")
        throw report_error("the report says a bad state is reachable but shows no path to it");
    std::vector<std::string> path;
    for (line += 3; line != report.end() && !line->empty(); ++line) {
        std::string digits;
        // The number of states read so far is also the number expected next, so rows must run 0,
        // 1, 2 without gaps.
        if (!read_row(*line, path.size(), digits) || digits.size() != variable_count)
            throw report_error("the report's path is malformed at state " + std::to_string(path.size()) +
                               ": expected its number and " + std::to_string(variable_count) + " digits 0 or 1");
        path.push_back(digits);
    }
    if (path.empty()) throw report_error("the report says a bad state is reachable but its path is empty");
    return path;
}

} // namespace

reach_report read_report(std::istream& in) {
    const lines report = split_lines(in);
    // A folder opens as a file, and fails on the first read.
    if (in.bad()) throw report_error("cannot be read");
    auto last = std::find_if(report.rbegin(), report.rend(), [](const std::string& l) { return !l.empty(); });
    if (last == report.rend()) throw report_error("the report is empty");

    reach_report result;
    if (*last == "REACH SUCCEEDED" || *last == "REACH FAILED") {
        result.reached = *last == "REACH SUCCEEDED";
    } else if (*last == "SATISFIABLE" || *last == "UNSATISFIABLE") {
        throw report_error("the report is on a SAT problem, not on a REACH problem");
    } else if (const std::string* error = error_line(report)) {
        // The matched prefix has non-space characters, so the search for the last one always
        // succeeds.
        const std::string message = error->substr(0, error->find_last_not_of(' ') + 1);
        throw report_error("korvel ended with an error, not a verdict: " + message);
    } else {
        throw report_error("the report ends without a verdict: korvel's run was cut short");
    }

    // This line overrides either verdict, so it is looked for even though the report ends
    // properly.
    if (find_line(report, "Internal Error: the computed solution is incorrect!") != report.end())
        throw report_error("korvel found the path it computed incorrect: no witness to give");
    result.variables = declared_variables(report);
    if (result.reached) result.path = validation_path(report, result.variables.size());
    return result;
}

std::uint32_t iterations_printed(const std::string& report) {
    const std::string header = "\niteration     bdd size     # reachable states\n";
    std::size_t at = report.find(header);
    if (at == std::string::npos) return 0;
    std::uint32_t rows = 0;
    // Each row ends in a line feed: a row cut short was not finished.
    for (at += header.size(); at < report.size() && report[at] != '\n';) {
        std::size_t end = report.find('\n', at);
        if (end == std::string::npos) break;
        ++rows;
        at = end + 1;
    }
    return rows;
}

} // namespace korvel::aiger
