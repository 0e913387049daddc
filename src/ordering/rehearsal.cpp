/*
 * Finds an order by running run_rehearsal in forked processes and parsing the keyword and value
 * pairs they report. The order as written is tried first, and a second run with reordering follows
 * only when that one was skipped or did not finish.
 */
#include "ordering/rehearsal.h"

#include <sstream>

#include "ordering/forked_run.h"
#include "ordering/rehearsal_run.h"

namespace korvel::ordering {
namespace {

found_order parse(const std::string& text) {
    found_order result;
    std::istringstream in(text);
    std::string word;
    bool complete = false;
    while (in >> word) {
        if (word == "name") {
            std::string name;
            in >> name;
            // The name is consumed together with its keyword, so a variable called ended is not
            // mistaken for the end of the report.
            result.names.push_back(name);
        } else if (word == "steps") {
            in >> result.image_steps;
        } else if (word == "largest") {
            in >> result.largest_bdd;
        } else if (word == "reorderings") {
            in >> result.reorderings;
        } else if (word == "produced") {
            in >> result.produced_nodes;
        } else if (word == "positions") {
            in >> result.positions_tried;
        } else if (word == "ended") {
            in >> word;
            result.ended = word == "finished" ? found_order::ending::finished : found_order::ending::budget_spent;
            complete = true;
        }
    }
    // ended is the last item written, so a report without it was cut short; the default result
    // returned here has ending failed.
    if (!complete || result.names.empty()) return {};
    return result;
}

found_order rehearse_once(const std::string& problem, const rehearsal_budget& budget, bool reorder) {
    const forked_report report =
        run_forked([&](int report_fd) { run_rehearsal(problem, budget, reorder, report_fd); });
    found_order result;
    if (report.completed) result = parse(report.text);
    // Set after parse has replaced the result, so a failed run still reports its time.
    result.cpu_seconds = report.cpu_seconds;
    return result;
}

} // namespace

found_order rehearse(const std::string& problem, const rehearsal_budget& budget) {
    found_order plain;
    if (budget.plain_work > 0) {
        plain = rehearse_once(problem, budget, /*reorder=*/false);
        // A plain run that failed goes on to the reordering run just like one that spent its
        // budget.
        if (plain.ended == found_order::ending::finished) return plain;
    }
    found_order sifted = rehearse_once(problem, budget, /*reorder=*/true);
    // The caller sees the cost of both runs; a skipped plain run adds zero.
    sifted.cpu_seconds += plain.cpu_seconds;
    return sifted;
}

} // namespace korvel::ordering
