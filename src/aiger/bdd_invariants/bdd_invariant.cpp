#include "aiger/bdd_invariants/bdd_invariant.h"

#include <set>
#include <sstream>

#include "aiger/bdd_invariants/invariant_run.h"
#include "aiger/checking/abstraction.h"
#include "aiger/writing/write_reach.h"
#include "ordering/forked_run.h"

namespace korvel::aiger {
namespace {

// The abstraction as korvel's problem, and each kept latch under the name
// the problem gives it.
struct written_abstraction {
    std::string text;
    std::vector<named_latch> latches;
};

// The kept latches are the problem's properties: the writer keeps the cone
// of influence of the properties and the constraints, so it keeps exactly
// what the kept latches' next-state functions and the constraints read.
// The final states they make are never looked at.
written_abstraction write_abstraction(const model& circuit, const std::vector<char>& kept) {
    model roots = circuit;
    roots.outputs.clear();
    roots.output_names.clear();
    roots.bad.clear();
    std::vector<std::uint32_t> held;
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) {
        if (!kept[k]) continue;
        held.push_back(k);
        roots.bad.push_back(2 * circuit.latch_variable(k));
    }
    roots.bad_names.assign(roots.bad.size(), {});
    const model abstract = free_latches(roots, kept);

    conversion_options options;
    options.any_property = true;
    options.simplify = false;
    // The child sifts the variables itself.
    options.reorder = false;
    const simplified_circuit as_it_stands = unsimplified(abstract, abstract.bad);

    written_abstraction written;
    std::ostringstream text;
    write_reach(abstract, options, as_it_stands, text);
    written.text = text.str();
    // The abstraction's latches are the kept ones, in the circuit's order.
    const problem_layout layout = layout_of(abstract, options, as_it_stands);
    for (std::size_t k = 0; k < layout.variables.size(); ++k) {
        const std::uint32_t var = layout.variables[k];
        if (!abstract.is_latch(var)) continue;
        const std::uint32_t latch = held[var - abstract.latch_variable(0)];
        written.latches.push_back({layout.names[k], 2 * circuit.latch_variable(latch)});
    }
    return written;
}

// The child's report; failed where it is incomplete or names a literal
// that is no kept latch's.
bdd_invariant parse(const std::string& text, const std::set<literal>& kept_literals) {
    bdd_invariant result;
    std::istringstream lines(text);
    std::string line;
    bool complete = false;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "node") {
            latch_diagram::node n;
            if (!(in >> n.latch >> n.low >> n.high) || !kept_literals.count(n.latch)) return {};
            const std::size_t known = result.reached.nodes.size() + 2;
            if (n.low >= known || n.high >= known) return {};
            result.reached.nodes.push_back(n);
        } else if (word == "root") {
            if (!(in >> result.reached.root) || result.reached.root >= result.reached.nodes.size() + 2) return {};
        } else if (word == "clause") {
            std::vector<literal> clause;
            for (literal lit; in >> lit;) {
                if (!kept_literals.count(lit & ~1u)) return {};
                clause.push_back(lit);
            }
            result.clauses.push_back(std::move(clause));
        } else if (word == "steps") {
            in >> result.image_steps;
        } else if (word == "nodes") {
            in >> result.reached_nodes;
        } else if (word == "ended") {
            in >> word;
            complete = true;
            if (word == "finished")
                result.ended = bdd_invariant::ending::finished;
            else if (word == "too_many_clauses")
                result.ended = bdd_invariant::ending::too_many_clauses;
            else if (word == "budget")
                result.ended = bdd_invariant::ending::budget_spent;
            else
                return {};
        }
    }
    if (!complete) return {};
    if (result.ended != bdd_invariant::ending::finished) {
        result.clauses.clear();
        result.reached = {};
    }
    return result;
}

bdd_invariant run_child(const written_abstraction& written, const invariant_budget& budget) {
    std::set<literal> kept_literals;
    for (const named_latch& l : written.latches) kept_literals.insert(l.latch);
    const ordering::forked_report report = ordering::run_forked(
        [&](int report_fd) { run_invariant_fixpoint(written.text, written.latches, budget, report_fd); });
    bdd_invariant result;
    if (report.completed) result = parse(report.text, kept_literals);
    result.cpu_seconds = report.cpu_seconds;
    return result;
}

} // namespace

bdd_invariant invariant_over(const model& circuit, const std::vector<char>& kept, const invariant_budget& budget) {
    bool any = false;
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) any = any || kept[k];
    // Over no latches there is nothing to say.
    if (!any) {
        bdd_invariant none;
        none.ended = bdd_invariant::ending::finished;
        return none;
    }
    return run_child(write_abstraction(circuit, kept), budget);
}

} // namespace korvel::aiger
