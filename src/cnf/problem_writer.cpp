/*
 * Writes a formula as one korvel benchmark: comments, the head with its variable list, then a
 * conjunction with one line for each clause. The constructor emits the source line and write emits
 * the rest, so write is meant to be called once per writer. The variable order, the clause
 * sequence and the ordering that selects the note are taken as given, and the caller must keep
 * them consistent. Text goes to the shared buffer, whose final flush is left to the caller.
 */
#include "cnf/problem_writer.h"

#include <string_view>

#include "format/text.h"

namespace korvel::cnf {

namespace {

// Variable names per line of the :variables list.
constexpr std::size_t names_per_line = 16;

const char* const file_order_note = "; CNF variable k is xk\n";

const char* const clause_order_note =
    "; CNF variable k is xk. The :variables list is korvel's BDD order, chosen\n"
    "; so that the variables of each clause stand close together: each clause\n"
    "; is placed at the mean place of its variables, each variable at the mean\n"
    "; place of its clauses, and the variables ranked anew, while that brings\n"
    "; the clauses' variables closer; once from the file's numbering, once\n"
    "; from a walk from clause to clause, keeping the closer. The digits of\n"
    "; korvel's validation line follow this list, not x1, x2, ...\n"
    "; (korvel-cnf --file-order declares x1 ... xV in turn). The clauses\n"
    "; follow the list too, by their first variable, then their last.\n";

const char* const circuit_order_note =
    "; CNF variable k is xk. The clauses define a circuit gate by gate (each\n"
    "; gate an and or an or of its inputs, numbered above them), so the\n"
    "; :variables list, korvel's BDD order, follows the circuit: from each\n"
    "; output that no gate reads, depth first, every gate after its inputs,\n"
    "; the input with the larger circuit below it first; then the variables\n"
    "; the walk did not meet, in number order. The digits of korvel's\n"
    "; validation line follow this list, not x1, x2, ... (korvel-cnf\n"
    "; --file-order declares x1 ... xV in turn). The clauses follow the list\n"
    "; too, by their first variable, then their last.\n";

// With no default label, a compiler can warn when an enumerator is added without a note; the
// return after the switch serves ordering::clauses.
const char* order_note(ordering how) {
    switch (how) {
    case ordering::file: return file_order_note;
    case ordering::circuit: return circuit_order_note;
    case ordering::clauses: break;
    }
    return clause_order_note;
}

// Drops the '\r' that a CNF with CRLF line ends leaves on its comments. The result views the
// caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

problem_writer::problem_writer(output_buffer& out, const std::string& source, const std::string& benchmark)
    : out_(out), benchmark_(benchmark) {
    out_ << "; SAT problem converted by korvel-cnf from " << format::comment_text(source) << '\n';
}

void problem_writer::write(const cnf_formula& formula, ordering how, const std::vector<int>& variables,
                           const std::vector<std::size_t>& clauses) {
    header(formula, how, variables);
    const bool no_variables = formula.declared().variables == 0;
    // An empty conjunction holds for every assignment, so it is written as true. Without variables
    // the and is still needed, to hold the constraint on x0.
    if (clauses.empty() && !no_variables) {
        out_ << "true\n)\n";
        return;
    }
    out_ << "(and\n";
    // Left free, x0 would double the number of models.
    if (no_variables) out_ << "    (not x0)\n";
    for (const std::size_t k : clauses) clause(formula.literals(k));
    out_ << "  )\n)\n";
}

void problem_writer::header(const cnf_formula& formula, ordering how, const std::vector<int>& variables) {
    // The reader strips the leading c from a comment but not the blank after it, so only the c is
    // put back here.
    for (const std::string& text : formula.comments()) out_ << "; c" << format::comment_text(trimmed(text)) << '\n';
    const cnf_header& declared = formula.declared();
    out_ << "; p cnf " << declared.variables << ' ' << declared.clauses << '\n';
    if (declared.variables == 0)
        out_ << "; no variables: x0 stands in for them, fixed to 0\n";
    else
        out_ << order_note(how);

    out_ << "(benchmark " << benchmark_ << "\n  :logic SAT\n  :variables (";
    // The order is expected to be empty in this case, so the loop adds nothing after x0.
    if (declared.variables == 0) out_ << "x0";
    for (std::size_t k = 0; k < variables.size(); ++k) {
        // The separator comes before each name but the first. A new line starts at k = 16, 32 and
        // so on, giving at most 16 names a line.
        if (k > 0) out_ << (k % names_per_line == 0 ? "\n    " : " ");
        // The cast selects the long long overload; a plain int would be ambiguous between it and
        // char.
        out_ << 'x' << static_cast<long long>(variables[k]);
    }
    out_ << ")\n  :formula ";
}

void problem_writer::clause(cnf_formula::literal_range literals) {
    // A disjunction of nothing is false, and this one line makes the whole conjunction false.
    if (literals.empty()) {
        out_ << "    false\n";
        return;
    }
    out_ << "    (or";
    // Literals 1 and -3 give (or x1 (not x3)); a single literal keeps its or.
    for (const int literal : literals) {
        if (literal < 0)
            out_ << " (not x" << static_cast<long long>(-literal) << ')';
        else
            out_ << " x" << static_cast<long long>(literal);
    }
    out_ << ")\n";
}

} // namespace korvel::cnf
