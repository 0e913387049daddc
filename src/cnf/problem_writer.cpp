#include "cnf/problem_writer.h"

#include "format/text.h"

namespace korvel::cnf {

namespace {

// Variable names per line of the :variables list.
constexpr long long names_per_line = 16;

} // namespace

problem_writer::problem_writer(output_buffer& out, const std::string& source, const std::string& benchmark)
    : out_(out), benchmark_(benchmark) {
    out_ << "; SAT problem converted by korvel-cnf from " << format::comment_text(source) << '\n';
}

void problem_writer::comment(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    out_ << "; c" << format::comment_text(text) << '\n';
}

void problem_writer::header(const cnf_header& header) {
    out_ << "; p cnf " << header.variables << ' ' << header.clauses << '\n';
    if (header.variables == 0)
        out_ << "; no variables: x0 stands in for them, fixed to 0\n";
    else
        out_ << "; CNF variable k is xk\n";

    out_ << "(benchmark " << benchmark_ << "\n  :logic SAT\n  :variables (";
    if (header.variables == 0) out_ << "x0";
    for (long long k = 1; k <= header.variables; ++k) {
        if (k > 1) out_ << (k % names_per_line == 1 ? "\n    " : " ");
        out_ << 'x' << k;
    }
    out_ << ")\n  :formula ";

    const long long conjuncts = header.clauses + (header.variables == 0 ? 1 : 0);
    conjunction_ = conjuncts > 0;
    if (!conjunction_) {
        out_ << "true\n";
        return;
    }
    out_ << "(and\n";
    if (header.variables == 0) out_ << "    (not x0)\n";
}

void problem_writer::clause(const std::vector<int>& literals) {
    if (literals.empty()) {
        out_ << "    false\n";
        return;
    }
    out_ << "    (or";
    for (const int literal : literals) {
        if (literal < 0)
            out_ << " (not x" << static_cast<long long>(-literal) << ')';
        else
            out_ << " x" << static_cast<long long>(literal);
    }
    out_ << ")\n";
}

void problem_writer::finish() {
    if (conjunction_) out_ << "  )\n";
    out_ << ")\n";
}

} // namespace korvel::cnf
