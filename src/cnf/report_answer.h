#pragma once
// From korvel's report on the problem korvel-cnf wrote for a CNF back to
// the CNF's own terms: its verdict, its model by the file's variable
// numbers, its count.

#include <string>
#include <vector>

#include "cnf/cnf_formula.h"
#include "cnf/dimacs_answer.h"
#include "cnf/sat_report.h"

namespace korvel::cnf {

// declared: the variables korvel-cnf declares for formula, in order
// (choose_order). The report must list exactly their names in that order,
// and its model must satisfy every clause; otherwise it answers another
// problem, and report_error says how it differs, naming the CNF as
// cnf_name. Every variable of the header is declared, so the model and the
// count cover them all.
dimacs_answer answer_from_report(const sat_report& report, const cnf_formula& formula,
                                 const std::vector<int>& declared, const std::string& cnf_name);

} // namespace korvel::cnf
