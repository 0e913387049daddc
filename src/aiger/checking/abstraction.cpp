/*
 * Replaces the latches not marked in kept by inputs and writes the resulting circuit as a REACH
 * problem. free_latches renumbers the variables through one table and rebuilds the model with it.
 * abstract_problem first puts the queried properties in place of the circuit's bad literals, so
 * that they pass through the same renumbering, and then hands the abstraction to write_reach.
 */
#include "aiger/checking/abstraction.h"

#include <sstream>

#include "aiger/writing/write_reach.h"

namespace korvel::aiger {

model free_latches(const model& circuit, const std::vector<char>& kept) {
    model abstract;
    abstract.binary = circuit.binary;
    std::vector<std::uint32_t> freed, held;
    // kept must have an entry for each latch. Both lists stay in latch order, which the numbering
    // and the names below rely on.
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) (kept[k] ? held : freed).push_back(k);

    // New variables: the inputs, the freed latches, the kept latches, the
    // gates in their order.
    std::vector<std::uint32_t> variable(circuit.max_variable() + 1, 0);
    // Entry 0 stays 0, so the constant literals 0 and 1 map to themselves.
    std::uint32_t next = 1;
    for (std::uint32_t k = 0; k < circuit.input_count; ++k) variable[circuit.input_variable(k)] = next++;
    for (std::uint32_t k : freed) variable[circuit.latch_variable(k)] = next++;
    for (std::uint32_t k : held) variable[circuit.latch_variable(k)] = next++;
    for (std::uint32_t k = 0; k < circuit.and_count(); ++k) variable[circuit.and_variable(k)] = next++;
    // The low bit carries the negation over: if variable 3 becomes 5, literal 7 becomes 2 * 5 + 1
    // = 11.
    auto map = [&](literal lit) { return 2 * variable[variable_of(lit)] + (lit & 1u); };

    abstract.input_count = circuit.input_count + static_cast<std::uint32_t>(freed.size());
    abstract.input_names = circuit.input_names;
    for (std::uint32_t k : freed) abstract.input_names.push_back(circuit.latch_names[k]);
    for (std::uint32_t k : held) {
        const latch& l = circuit.latches[k];
        // A reset of 0 or 1 is a constant value. Anything larger is a literal and has to follow
        // the renumbering.
        abstract.latches.push_back({map(l.next), l.reset <= 1 ? l.reset : map(l.reset)});
        abstract.latch_names.push_back(circuit.latch_names[k]);
    }
    for (const and_gate& g : circuit.ands) abstract.ands.push_back({map(g.rhs0), map(g.rhs1), g.file_variable});
    for (literal o : circuit.outputs) abstract.outputs.push_back(map(o));
    for (literal b : circuit.bad) abstract.bad.push_back(map(b));
    for (literal c : circuit.constraints) abstract.constraints.push_back(map(c));
    abstract.output_names.assign(abstract.outputs.size(), {});
    abstract.bad_names.assign(abstract.bad.size(), {});
    abstract.constraint_names.assign(abstract.constraints.size(), {});
    return abstract;
}

abstract_problem_text abstract_problem(const model& circuit, const std::vector<literal>& properties,
                                       const std::vector<char>& kept, const conversion_options& options) {
    model with_properties = circuit;
    with_properties.bad = properties;
    with_properties.bad_names.assign(properties.size(), {});
    const model abstract = free_latches(with_properties, kept);
    conversion_options as_written;
    as_written.any_property = true;
    as_written.simplify = false;
    as_written.source_name = options.source_name;
    as_written.reorder = options.reorder;
    as_written.rehearsal = options.rehearsal;
    std::ostringstream text;
    abstract_problem_text problem;
    // abstract.bad holds the properties in the new numbering; the caller's literals would name
    // other variables here.
    problem.order = write_reach(abstract, as_written, unsimplified(abstract, abstract.bad), text);
    problem.text = text.str();
    return problem;
}

} // namespace korvel::aiger
