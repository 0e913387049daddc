#pragma once
// Reads korvel's report on a REACH problem back: the verdict, the declared
// variables in their order and, when a bad state was reached, the path
// that korvel checked ("validation"), one string of 0s and 1s per state.
//
// Only a report that ends in a verdict is an answer. A run that korvel
// ended with an error, that was stopped before its verdict (a CPU or
// memory limit, a signal), a SAT report, or one whose path korvel itself
// found wrong is refused with a report_error saying which it was.

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel::aiger {

class report_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct reach_report {
    // REACH SUCCEEDED: a bad state is reachable, `path` leads to one.
    // REACH FAILED: the reachable states were computed to their fixpoint and
    // none is bad.
    bool reached = false;
    std::vector<std::string> variables;
    // States 0..k, each a digit per variable in the order of `variables`.
    std::vector<std::string> path;
};

reach_report read_report(std::istream& in);

// The rows of korvel's iteration table: the iterations it finished, also
// in a report cut short.
std::uint32_t iterations_printed(const std::string& report);

} // namespace korvel::aiger
