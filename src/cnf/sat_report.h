#pragma once
// korvel's report on a SAT problem, read back from its text: what an
// answer in DIMACS form is made of.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::cnf {

struct sat_report {
    std::vector<std::string> variables;  // the declared names, in declared order
    std::string count;                   // "number of validations", decimal digits
    bool satisfiable = false;
    std::string model;                   // one 0/1 digit per variable; empty when unsatisfiable
};

// Text that is not a whole report of korvel on a SAT problem; the message
// says what it is instead, in a few words.
class report_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the report korvel prints on standard output. Refuses empty text,
// text that is no korvel report, a report of a REACH problem, a run that
// ended in an error, a report cut short before its verdict, and a report
// whose parts disagree with each other.
sat_report read_sat_report(std::string_view text);

} // namespace korvel::cnf
