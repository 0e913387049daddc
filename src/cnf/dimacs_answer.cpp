/*
 * Formats an answer that is already worked out; the count lines are written with or without a
 * model.
 */
#include "cnf/dimacs_answer.h"

#include "cnf/count_log10.h"

namespace korvel::cnf {

namespace {

// The width solvers keep their v lines to.
constexpr std::size_t line_width = 78;

void write_model(output_buffer& out, const std::vector<bool>& model) {
    std::string line = "v";
    const auto add = [&](long long literal) {
        const std::string word = std::to_string(literal);
        // The 1 is the joining space. A line of 75 characters takes "-9" and reaches 78, while
        // "-10" would make 79 and starts a new line.
        if (line.size() + 1 + word.size() > line_width) {
            out << line << '\n';
            line = "v";
        }
        line += ' ';
        line += word;
    };
    for (std::size_t k = 0; k < model.size(); ++k) {
        const auto variable = static_cast<long long>(k) + 1;
        add(model[k] ? variable : -variable);
    }
    // The closing 0 wraps like a literal, so it may stand alone on the last line; an empty model
    // gives "v 0".
    add(0);
    out << line << '\n';
}

} // namespace

void write_answer(output_buffer& out, const dimacs_answer& answer) {
    out << (answer.satisfiable ? "s SATISFIABLE\n" : "s UNSATISFIABLE\n");
    if (answer.satisfiable) write_model(out, answer.model);
    out << "c s type mc\n";
    out << "c s log10-estimate " << log10_estimate(answer.count) << '\n';
    out << "c s exact arb int " << answer.count << '\n';
}

} // namespace korvel::cnf
