#include "aiger/answering/witness.h"

#include <algorithm>

#include "aiger/step_values.h"

namespace korvel::aiger {
namespace {

const std::vector<literal>& file_properties(const model& file) { return file.bad.empty() ? file.outputs : file.bad; }

std::string property_name(const model& file, std::uint32_t index) {
    return (file.bad.empty() ? "output " : "bad-state property ") + std::to_string(index);
}

void check_same_variables(const problem_layout& layout, const reach_report& report) {
    const std::string another = "the report is on another problem (other conversion options?): ";
    if (report.variables.size() != layout.names.size())
        throw witness_error(another + "it declares " + std::to_string(report.variables.size()) +
                            " variables, the conversion " + std::to_string(layout.names.size()));
    for (std::size_t k = 0; k < layout.names.size(); ++k)
        if (report.variables[k] != layout.names[k])
            throw witness_error(another + "its variable " + std::to_string(k + 1) + " is " + report.variables[k] +
                                ", the conversion's " + layout.names[k]);
}

// korvel's path as values of the written circuit's inputs and latches.
class circuit_path {
public:
    circuit_path(const problem_layout& layout, const reach_report& report)
        : circuit_(layout.written.circuit), layout_(layout), report_(report) {}

    std::size_t steps() const { return report_.path.size(); }

    // Inputs that the problem does not declare are read by nothing it
    // asks about: 0.
    std::vector<bool> inputs(std::size_t step) const {
        std::vector<bool> values(circuit_.input_count, false);
        for (std::size_t column = 0; column < layout_.variables.size(); ++column) {
            const std::uint32_t var = layout_.variables[column];
            if (circuit_.is_input(var)) values[var - 1] = report_.path[step][column] == '1';
        }
        return values;
    }

    // Undeclared latches start from their reset value, or 0.
    std::vector<bool> first_latches() const {
        std::vector<bool> values(circuit_.latch_count(), false);
        for (std::uint32_t k = 0; k < circuit_.latch_count(); ++k) values[k] = circuit_.latches[k].reset == 1;
        for (std::size_t column = 0; column < layout_.variables.size(); ++column) {
            const std::uint32_t var = layout_.variables[column];
            if (circuit_.is_latch(var)) values[var - 1 - circuit_.input_count] = report_.path[0][column] == '1';
        }
        return values;
    }

private:
    const model& circuit_;
    const problem_layout& layout_;
    const reach_report& report_;
};

// A file latch is its image at step 0; one without an image is read by
// nothing that matters and starts from its reset value, or 0.
std::string initial_line(const model& file, const problem_layout& layout, const step_values& start) {
    std::string line;
    for (std::uint32_t k = 0; k < file.latch_count(); ++k) {
        const literal image = layout.written.image[file.latch_variable(k)];
        const bool value = image != no_literal ? start(image) : file.latches[k].reset == 1;
        line += value ? '1' : '0';
    }
    return line;
}

std::string input_line(const model& file, const problem_layout& layout, const std::vector<bool>& circuit_inputs) {
    const model& circuit = layout.written.circuit;
    std::string line;
    for (std::uint32_t k = 0; k < file.input_count; ++k) {
        const literal image = layout.written.image[file.input_variable(k)];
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

std::vector<std::uint32_t> chosen_properties(const model& file, const conversion_options& options) {
    if (!options.any_property) return {options.property};
    std::vector<std::uint32_t> all;
    for (std::uint32_t p = 0; p < file_properties(file).size(); ++p) all.push_back(p);
    return all;
}

} // namespace

aiger_witness witness_of(const model& file, const conversion_options& options, const reach_report& report) {
    return witness_of(file, layout_of(file, options), chosen_properties(file, options), report);
}

aiger_witness witness_of(const model& file, const problem_layout& layout, const std::vector<std::uint32_t>& chosen,
                         const reach_report& report) {
    check_same_variables(layout, report);
    aiger_witness witness;
    witness.reached = report.reached;
    if (!report.reached) {
        witness.properties = chosen;
        return witness;
    }

    const circuit_path path(layout, report);
    const step_values start(layout.written.circuit, path.inputs(0), path.first_latches());
    witness.initial = initial_line(file, layout, start);
    for (std::size_t step = 0; step < path.steps(); ++step)
        witness.inputs.push_back(input_line(file, layout, path.inputs(step)));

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
