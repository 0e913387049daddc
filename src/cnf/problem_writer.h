#pragma once
// Writes a CNF as a korvel SAT problem: a comment header saying where it
// came from and how its variables are ordered, then
//   (benchmark NAME :logic SAT :variables (...) :formula (and ...))
// with one clause per line.
//
// Variable k of the CNF is xk. The :variables list gives the variables in
// the order chosen for them, which is korvel's BDD order and the order of
// the digits korvel prints for a model. A clause is (or ...) of its
// literals, a negative literal (not xk), the empty clause false; no clauses
// at all give true. A CNF without variables has no name to declare, while
// the problem format needs one: x0 stands in, fixed to 0 by an extra
// conjunct, which keeps the count of models at the CNF's (1, or 0 with an
// empty clause).

#include <cstddef>
#include <string>
#include <vector>

#include "cnf/cnf_formula.h"
#include "cnf/output_buffer.h"

namespace korvel::cnf {

// How the variables and clauses were ordered, for the header to say.
enum class ordering {
    file,     // x1 ... xV, the clauses as read
    clauses,  // centre_of_gravity_order and clause_sequence
    circuit,  // circuit_order and clause_sequence
};

class problem_writer {
public:
    // source: the input's name as the comment header shows it.
    problem_writer(output_buffer& out, const std::string& source, const std::string& benchmark);

    // The whole problem: variables declared in the order given (CNF variable
    // numbers), clauses written in the order given (clause numbers from 0).
    void write(const cnf_formula& formula, ordering how, const std::vector<int>& variables,
               const std::vector<std::size_t>& clauses);

private:
    void header(const cnf_formula& formula, ordering how, const std::vector<int>& variables);
    void clause(cnf_formula::literal_range literals);

    output_buffer& out_;
    std::string benchmark_;
};

} // namespace korvel::cnf
