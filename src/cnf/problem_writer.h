#pragma once
// Writes a CNF as a korvel SAT problem while it is read: a comment header
// saying where it came from, then
//   (benchmark NAME :logic SAT :variables (x1 ... xV) :formula (and ...))
// with one clause per line, so that line k of the conjunction is clause k.
//
// Variable k of the CNF is xk, declared in that order, so the BDD variable
// order is the CNF's. A clause is (or ...) of its literals, a negative
// literal (not xk), the empty clause false; no clauses at all give true.
// A CNF without variables has no name to declare, while the problem format
// needs one: x0 stands in, fixed to 0 by an extra conjunct, which keeps the
// count of models at the CNF's (1, or 0 with an empty clause).

#include <string>

#include "cnf/dimacs_reader.h"
#include "cnf/output_buffer.h"

namespace korvel::cnf {

class problem_writer : public clause_sink {
public:
    // source: the input's name as the comment header shows it.
    problem_writer(output_buffer& out, const std::string& source, const std::string& benchmark);

    void comment(std::string_view text) override;
    void header(const cnf_header& header) override;
    void clause(const std::vector<int>& literals) override;
    // Closes the formula and the benchmark, once every clause is written.
    void finish();

private:
    output_buffer& out_;
    std::string benchmark_;
    bool conjunction_ = false;
};

} // namespace korvel::cnf
