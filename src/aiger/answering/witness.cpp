#include "aiger/answering/witness.h"

#include <algorithm>
#include <unordered_map>

#include "aiger/step_values.h"

namespace korvel::aiger {
namespace {

const std::vector<literal>& file_properties(const model& file) { return file.bad.empty() ? file.outputs : file.bad; }

std::string property_name(const model& file, std::uint32_t index) {
    return (file.bad.empty() ? "output " : "bad-state property ") + std::to_string(index);
}

// Per column of the report: the written circuit's variable that the
// conversion declares under its name. The order pass may have declared the
// variables in another order than the layout's, so they are matched by
// name; the report must declare the same names, each once.
std::vector<std::uint32_t> columns_of(const problem_layout& layout, const reach_report& report) {
    const std::string another = "the report is on another problem (other conversion options?): ";
    if (report.variables.size() != layout.names.size())
        throw witness_error(another + "it declares " + std::to_string(report.variables.size()) +
                            " variables, the conversion " + std::to_string(layout.names.size()));
    std::unordered_map<std::string, std::uint32_t> declared;
    for (std::size_t k = 0; k < layout.names.size(); ++k) declared.emplace(layout.names[k], layout.variables[k]);
    std::vector<std::uint32_t> columns;
    for (std::size_t k = 0; k < report.variables.size(); ++k) {
        auto it = declared.find(report.variables[k]);
        if (it == declared.end())
            throw witness_error(another + "its variable " + std::to_string(k + 1) + ", " + report.variables[k] +
                                ", is not the conversion's");
        columns.push_back(it->second);
        declared.erase(it);
    }
    return columns;
}

// korvel's path as a trace of the written circuit. Inputs that the
// problem does not declare are read by nothing it asks about: 0.
// Undeclared latches start from their reset value, or 0.
circuit_trace trace_of(const problem_layout& layout, const reach_report& report) {
    const model& circuit = layout.written.circuit;
    const std::vector<std::uint32_t> columns = columns_of(layout, report);
    circuit_trace trace;
    trace.first_latches.assign(circuit.latch_count(), false);
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) trace.first_latches[k] = circuit.latches[k].reset == 1;
    for (std::size_t step = 0; step < report.path.size(); ++step) {
        std::vector<bool> inputs(circuit.input_count, false);
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const std::uint32_t var = columns[column];
            const bool value = report.path[step][column] == '1';
            if (circuit.is_input(var)) inputs[var - 1] = value;
            if (step == 0 && circuit.is_latch(var)) trace.first_latches[var - 1 - circuit.input_count] = value;
        }
        trace.inputs.push_back(std::move(inputs));
    }
    return trace;
}

// A file latch is its image at step 0; one without an image is read by
// nothing that matters and starts from its reset value, or 0.
std::string initial_line(const model& file, const simplified_circuit& written, const step_values& start) {
    std::string line;
    for (std::uint32_t k = 0; k < file.latch_count(); ++k) {
        const literal image = written.image[file.latch_variable(k)];
        const bool value = image != no_literal ? start(image) : file.latches[k].reset == 1;
        line += value ? '1' : '0';
    }
    return line;
}

std::string input_line(const model& file, const simplified_circuit& written, const std::vector<bool>& circuit_inputs) {
    const model& circuit = written.circuit;
    std::string line;
    for (std::uint32_t k = 0; k < file.input_count; ++k) {
        const literal image = written.image[file.input_variable(k)];
        bool value = false;
        if (image != no_literal && circuit.is_input(variable_of(image)))
            value = circuit_inputs[variable_of(image) - 1] != is_negated(image);
        line += value ? '1' : '0';
    }
    return line;
}

std::vector<bool> bits(const std::string& line) {
    std::vector<bool> values;
    for (char c : line) values.push_back(c == '1');
    return values;
}

// Replays the witness on the file: the constraints hold at every step,
// and the properties that hold at the last step are returned.
std::vector<std::uint32_t> properties_reached(const model& file, const aiger_witness& witness) {
    std::vector<bool> latches = bits(witness.initial);
    for (std::size_t step = 0; step < witness.inputs.size(); ++step) {
        const step_values now(file, bits(witness.inputs[step]), latches);
        for (std::size_t c = 0; c < file.constraints.size(); ++c)
            if (!now(file.constraints[c]))
                throw witness_error("the report's path breaks constraint " + std::to_string(c) + " of the file at step " +
                                    std::to_string(step) + ": a report on another problem?");
        if (step + 1 < witness.inputs.size()) {
            latches = now.next_latches();
            continue;
        }
        std::vector<std::uint32_t> reached;
        for (std::uint32_t p = 0; p < file_properties(file).size(); ++p)
            if (now(file_properties(file)[p])) reached.push_back(p);
        return reached;
    }
    return {};
}

} // namespace

std::vector<std::uint32_t> chosen_properties(const model& file, const conversion_options& options) {
    if (!options.any_property) return {options.property};
    std::vector<std::uint32_t> all;
    for (std::uint32_t p = 0; p < file_properties(file).size(); ++p) all.push_back(p);
    return all;
}

aiger_witness witness_of(const model& file, const conversion_options& options, const reach_report& report) {
    return witness_of(file, layout_of(file, options), chosen_properties(file, options), report);
}

aiger_witness witness_of(const model& file, const problem_layout& layout, const std::vector<std::uint32_t>& chosen,
                         const reach_report& report) {
    // A REACH FAILED on another problem is no answer either.
    columns_of(layout, report);
    if (report.reached) return witness_of(file, layout.written, chosen, trace_of(layout, report));
    aiger_witness witness;
    witness.properties = chosen;
    return witness;
}

aiger_witness witness_of(const model& file, const simplified_circuit& written, const std::vector<std::uint32_t>& chosen,
                         const circuit_trace& trace) {
    aiger_witness witness;
    witness.reached = true;
    const step_values start(written.circuit, trace.inputs.at(0), trace.first_latches);
    witness.initial = initial_line(file, written, start);
    for (const std::vector<bool>& inputs : trace.inputs) witness.inputs.push_back(input_line(file, written, inputs));

    const std::vector<std::uint32_t> reached = properties_reached(file, witness);
    for (std::uint32_t p : chosen) {
        if (std::find(reached.begin(), reached.end(), p) != reached.end()) {
            witness.properties = {p};
            return witness;
        }
    }
    throw witness_error("the report's path does not lead the file to " +
                        (chosen.size() == 1 ? property_name(file, chosen[0]) : std::string("any of its properties")) +
                        ": a report on another problem?");
}

void write_witness(const aiger_witness& witness, std::ostream& out) {
    out << (witness.reached ? "1" : "0") << '\n';
    for (std::uint32_t p : witness.properties) out << 'b' << p;
    out << '\n';
    if (witness.reached) {
        out << witness.initial << '\n';
        for (const std::string& line : witness.inputs) out << line << '\n';
    }
    out << ".\n";
}

} // namespace korvel::aiger
