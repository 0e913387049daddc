#include "cnf/sat_report.h"

#include <algorithm>
#include <cstddef>

#include "format/text.h"

namespace korvel::cnf {

namespace {

const std::string_view banner = "korvel parameters:";

// How korvel's report begins when a run fails instead of answering: the
// problem file could not be read or parsed, the command line was wrong,
// or the run threw.
constexpr std::string_view error_starts[] = {
    "parse error", "error:", "Error reading formula file", "Exception of unknown type", "Internal Error",
};

bool starts_with(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The lines without their line ends; a last line without one counts too
// (korvel ends its report with the verdict and no line feed).
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// A line of the input as a message may show it: printable, at most 100
// characters.
std::string shown(std::string_view line) {
    std::string text = format::comment_text(trimmed(line).substr(0, 100));
    if (trimmed(line).size() > 100) text += "...";
    return text;
}

bool is_decimal(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (text.size() == 1 || text.front() != '0');
}

class report_lines {
public:
    explicit report_lines(std::string_view text) : lines_(lines_of(text)) {}

    std::size_t size() const { return lines_.size(); }
    std::string_view operator[](std::size_t k) const { return lines_[k]; }
    bool blank(std::size_t k) const { return trimmed(lines_[k]).empty(); }

    bool any(bool (*test)(std::string_view)) const { return std::any_of(lines_.begin(), lines_.end(), test); }

    // The first line from `from` on that the test accepts; size() for none.
    template <class Test>
    std::size_t find(std::size_t from, Test test) const {
        for (std::size_t k = from; k < lines_.size(); ++k)
            if (test(lines_[k])) return k;
        return lines_.size();
    }

    // The first and the last line that is not blank; size() for none.
    std::size_t first_filled() const {
        return find(0, [](std::string_view line) { return !trimmed(line).empty(); });
    }
    std::size_t last_filled() const {
        for (std::size_t k = lines_.size(); k > 0; --k)
            if (!blank(k - 1)) return k - 1;
        return lines_.size();
    }

    // The value of the first "LABEL : VALUE" line from `from` on.
    std::string_view value(std::size_t from, std::string_view label) const {
        const std::size_t k = find(from, [&](std::string_view line) {
            const std::size_t colon = line.find(':');
            return colon != std::string_view::npos && trimmed(line.substr(0, colon)) == label;
        });
        if (k == lines_.size()) throw report_error("the report has no '" + std::string(label) + "' line");
        return trimmed(lines_[k].substr(lines_[k].find(':') + 1));
    }

private:
    std::vector<std::string_view> lines_;
};

bool is_error_line(std::string_view line) {
    return std::any_of(std::begin(error_starts), std::end(error_starts),
                       [&](std::string_view start) { return starts_with(line, start); });
}

// The REACH report's own lines: its variables on the banner's level, its
// section rules, its verdict.
bool is_reach_line(std::string_view line) {
    return starts_with(line, "  variables:") || trimmed(line) == "-              reach algorithm                 -" ||
           starts_with(line, "REACH ");
}

} // namespace

sat_report read_sat_report(std::string_view text) {
    const report_lines lines(text);
    const std::size_t first = lines.first_filled();
    if (first == lines.size()) throw report_error("the report is empty");
    const std::size_t error = lines.find(0, is_error_line);
    if (error < lines.size()) throw report_error("korvel stopped with an error, not an answer: " + shown(lines[error]));
    if (trimmed(lines[first]) != banner)
        throw report_error("not a report of korvel: it does not begin with '" + std::string(banner) + "'");
    if (lines.find(first + 1, [](std::string_view line) { return trimmed(line) == banner; }) < lines.size())
        throw report_error("more than one report of korvel");
    if (lines.any(is_reach_line)) throw report_error("a report on a REACH problem, not on a SAT problem");

    sat_report report;
    const std::string_view verdict = trimmed(lines[lines.last_filled()]);
    if (verdict != "SATISFIABLE" && verdict != "UNSATISFIABLE")
        throw report_error("the report is cut short: it ends before korvel's verdict (SATISFIABLE or UNSATISFIABLE)");
    report.satisfiable = verdict == "SATISFIABLE";

    // The names, a few to a line, up to a blank line.
    const std::size_t list = lines.find(first, [](std::string_view line) { return trimmed(line) == "variables:"; });
    if (list == lines.size()) throw report_error("the report has no 'variables:' list");
    std::size_t k = list + 1;
    for (; k < lines.size() && !lines.blank(k); ++k) {
        std::string_view names = trimmed(lines[k]);
        while (!names.empty()) {
            const std::size_t end = std::min(names.find(' '), names.size());
            report.variables.emplace_back(names.substr(0, end));
            names = trimmed(names.substr(end));
        }
    }
    const std::string_view declared = lines.value(k, "number of variables");
    if (declared != std::to_string(report.variables.size()))
        throw report_error("the report contradicts itself: " + std::to_string(report.variables.size()) +
                           " names under 'variables:', 'number of variables' says " + shown(declared));
    report.count = std::string(lines.value(k, "number of validations"));
    if (!is_decimal(report.count))
        throw report_error("the number of validations is not a decimal number: " + shown(report.count));
    if (report.satisfiable == (report.count == "0"))
        throw report_error("the report contradicts itself: " + std::string(verdict) + " with " + report.count +
                           " validations");

    if (report.satisfiable) {
        const std::size_t model =
            lines.find(k, [](std::string_view line) { return trimmed(line) == "validation:"; }) + 1;
        if (model >= lines.size()) throw report_error("the report has no 'validation:' model");
        report.model = std::string(trimmed(lines[model]));
        if (report.model.size() != report.variables.size() ||
            report.model.find_first_not_of("01") != std::string::npos)
            throw report_error("the 'validation:' model is not one digit 0 or 1 per variable");
    }
    return report;
}

} // namespace korvel::cnf
