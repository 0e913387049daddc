/*
 * Turns a parsed report into an answer for the CNF once the two are shown to belong together.
 * Names are compared first, because the model's digits can be matched to variables only when the
 * declared order agrees; a satisfiable report's model is then tested against the clauses. A
 * mismatch at either step throws report_error.
 */
#include "cnf/report_answer.h"

#include <algorithm>
#include <cstdlib>

#include "cnf/declared_order.h"

namespace korvel::cnf {

namespace {

const char* const another_problem = ": it answers another problem";

void check_names(const std::vector<std::string>& reported, const std::vector<int>& declared,
                 const std::string& cnf_name) {
    const std::vector<std::string> expected = declared_names(declared);
    if (reported == expected) return;
    if (reported.size() != expected.size())
        throw report_error("the report declares " + std::to_string(reported.size()) + " variables, korvel-cnf " +
                           std::to_string(expected.size()) + " for " + cnf_name + another_problem);
    // Sorting separates a different set of names from the same set in another order: x2 x1 against
    // x1 x2 passes this test and reaches the last message.
    std::vector<std::string> reported_sorted = reported, expected_sorted = expected;
    std::sort(reported_sorted.begin(), reported_sorted.end());
    std::sort(expected_sorted.begin(), expected_sorted.end());
    if (reported_sorted != expected_sorted)
        throw report_error("the report's variables are not those korvel-cnf declares for " + cnf_name +
                           another_problem);
    throw report_error("the report lists the variables of " + cnf_name +
                       " in another order than korvel-cnf declares them with these options: answer with the "
                       "options of the conversion (--file-order or none)");
}

bool satisfies(const std::vector<bool>& model, cnf_formula::literal_range clause) {
    return std::any_of(clause.begin(), clause.end(), [&](int literal) {
        // Literal -3 reads model[2] and holds when that is false. An empty clause has no literal
        // to hold, so no model satisfies it.
        return model[static_cast<std::size_t>(std::abs(literal)) - 1] == (literal > 0);
    });
}

} // namespace

dimacs_answer answer_from_report(const sat_report& report, const cnf_formula& formula,
                                 const std::vector<int>& declared, const std::string& cnf_name) {
    check_names(report.variables, declared, cnf_name);
    dimacs_answer answer{report.satisfiable, {}, report.count};
    if (!report.satisfiable) return answer;
    answer.model.assign(declared.size(), false);
    // Digit k belongs to variable declared[k]: with declared 3, 1, 2 and digits 100, only variable
    // 3 becomes true. The numbers must lie between 1 and declared.size() to index the model.
    for (std::size_t k = 0; k < declared.size(); ++k)
        answer.model[static_cast<std::size_t>(declared[k]) - 1] = report.model[k] == '1';
    for (std::size_t k = 0; k < formula.clause_count(); ++k)
        if (!satisfies(answer.model, formula.literals(k)))
            throw report_error("the report's model falsifies clause " + std::to_string(k + 1) + " of " + cnf_name +
                               another_problem);
    return answer;
}

} // namespace korvel::cnf
