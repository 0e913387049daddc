// korvel's SAT report read back, and the decimal logarithm of its count.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnf/count_log10.h"
#include "cnf/sat_report.h"

namespace {

using korvel::cnf::read_sat_report;
using korvel::cnf::report_error;

// Feeds read_sat_report with texts put together from this banner and report(), then checks the
// fields read or a fragment of the report_error message. Most refused texts differ from a
// well-formed report in one part, so each case aims at one check of the reader. The last test
// gives log10_estimate counts as decimal strings, many of them too large for built-in number
// types.
const std::string banner =
    "korvel parameters:\n  formula file:       f.txt\n  bdd node number:    1000000\n"
    "  bdd cache size:     10000\n  stop at solution:   no\n\n";

// A report as korvel prints it, with the given names, count, model and
// verdict; the verdict ends it without a line feed.
std::string report(const std::string& names, const std::string& variables, const std::string& count,
                   const std::string& model, const std::string& verdict) {
    // The parts go in unchecked, so a caller can make the names disagree with their number or
    // break them over several lines.
    std::string text = banner + "\nvariables:\n" + names + "\n\nnumber of variables   : " + variables +
                       "\nnumber of nodes       : 3\nnumber of validations : " + count +
                       "\n\n2.5e-05 seconds elapsed for solving sat problem\n";
    // An empty model drops the whole 'validation:' section, heading included, which is the form an
    // UNSATISFIABLE report takes.
    if (!model.empty()) text += "\nvalidation:\n" + model + "\n";
    return text + "\n" + verdict;
}

TEST(SatReport, ReadsNamesOverSeveralLinesCountModelAndVerdict) {
    // The names must keep their order across the line break, and the count of 30 digits, too long
    // for 64 bits, must come back digit for digit.
    const auto read = read_sat_report(report("x2 x3\nx1", "3", "123456789012345678901234567890", "101", "SATISFIABLE"));
    EXPECT_EQ(read.variables, (std::vector<std::string>{"x2", "x3", "x1"}));
    EXPECT_EQ(read.count, "123456789012345678901234567890");
    EXPECT_TRUE(read.satisfiable);
    EXPECT_EQ(read.model, "101");

    // Here a line feed follows the verdict, while the report above ends right after it; both must
    // be read.
    const auto unsat = read_sat_report(report("x1", "1", "0", "", "UNSATISFIABLE\n"));
    EXPECT_FALSE(unsat.satisfiable);
    EXPECT_EQ(unsat.model, "");
}

TEST(SatReport, ReadsCrLfLineEnds) {
    std::string text = report("x1 x2", "2", "1", "01", "SATISFIABLE");
    std::string crlf;
    // Each line feed becomes a carriage return and a line feed. A reader that split at line feeds
    // alone would return the model as "01\r".
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(read_sat_report(crlf).model, "01");
}

TEST(SatReport, RefusesWhatIsNoWholeReportOfASatProblem) {
    // Base for the cut and doubled texts. "validations : " has 14 characters, so the first cut
    // ends just before the count; dropping the last 3 characters leaves the verdict as "SATISFIA".
    const std::string good = report("x1 x2", "2", "1", "01", "SATISFIABLE");
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        {"nothing", "", "the report is empty"},
        {"blank lines", "\n \n", "the report is empty"},
        {"another program's text", "s SATISFIABLE\nv 1 0\n", "not a report of korvel"},
        {"a command-line error", "error: unrecognised option '--bogus'\n", "korvel stopped with an error"},
        {"a parse error with its source line", banner + "parse error: at line 3\n'(x'\n ^- here\n",
         "korvel stopped with an error, not an answer: parse error: at line 3"},
        {"cut in the count", good.substr(0, good.find("validations : ") + 14), "cut short"},
        {"cut in the verdict", good.substr(0, good.size() - 3), "cut short"},
        {"two reports", good + "\n" + good, "more than one report"},
        {"a REACH report", banner + "  variables: p q\n\nREACH SUCCEEDED\n", "REACH problem"},
        {"names and their number disagree", report("x1 x2", "3", "1", "01", "SATISFIABLE"),
         "2 names under 'variables:', 'number of variables' says 3"},
        {"a count that is no number", report("x1 x2", "2", "1e3", "01", "SATISFIABLE"), "not a decimal number"},
        {"models with UNSATISFIABLE", report("x1 x2", "2", "1", "", "UNSATISFIABLE"), "UNSATISFIABLE with 1"},
        {"no model with SATISFIABLE", report("x1 x2", "2", "0", "", "SATISFIABLE"), "SATISFIABLE with 0"},
        {"a model too short", report("x1 x2", "2", "1", "0", "SATISFIABLE"), "one digit 0 or 1 per variable"},
        {"a model of other digits", report("x1 x2", "2", "1", "02", "SATISFIABLE"), "one digit 0 or 1 per variable"},
        {"no model line", report("x1 x2", "2", "1", "", "SATISFIABLE"), "no 'validation:' model"},
    };
    for (const auto& c : cases) {
        try {
            read_sat_report(c.text);
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const report_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.what << ": " << error.what();
        }
    }
}

TEST(CountLog10, IsExactInItsLeadingDigitsAtAnySize) {
    // A 1 and 400 zeros: a double ends near 1.8e308, so converting the whole string to one would
    // overflow.
    std::string ten_to_400 = "1" + std::string(400, '0');
    EXPECT_EQ(korvel::cnf::log10_estimate("0"), "-inf");
    EXPECT_EQ(korvel::cnf::log10_estimate("1"), "0");
    EXPECT_EQ(korvel::cnf::log10_estimate("1000"), "3");
    // Fifteen significant digits. With 400 in front, fewer of them remain for the fraction:
    // 400.477121254720 loses its final zero and reads 400.47712125472.
    EXPECT_EQ(korvel::cnf::log10_estimate("3"), "0.477121254719662");
    EXPECT_EQ(korvel::cnf::log10_estimate(ten_to_400), "400");
    // 3 * 10^400 and 2^2000, past a double's range.
    EXPECT_EQ(korvel::cnf::log10_estimate("3" + ten_to_400.substr(1)), "400.47712125472");
    std::string two_to_2000 = "1";
    for (int k = 0; k < 2000; ++k) {
        int carry = 0;
        // Doubles the number in place from its last digit. For "16", 6 gives 12, so 2 is written
        // and 1 carried; 1 then gives 3, and the result is "32".
        for (auto digit = two_to_2000.rbegin(); digit != two_to_2000.rend(); ++digit) {
            const int doubled = (*digit - '0') * 2 + carry;
            *digit = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        // A step yields at most 9 * 2 + 1 = 19, so the carry left over is 0 or 1 and a single '1'
        // in front is enough, as when "8" becomes "16".
        if (carry) two_to_2000.insert(two_to_2000.begin(), '1');
    }
    EXPECT_NEAR(std::stod(korvel::cnf::log10_estimate(two_to_2000)), 2000 * std::log10(2.0), 1e-9);
}

} // namespace
