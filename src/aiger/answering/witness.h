#pragma once
// korvel's answer to a converted circuit, told in the circuit file's own
// terms: an AIGER 1.9 witness.
//
//   1            a bad state is reachable
//   b<N>         the property that fails
//   0110         every latch of the file at step 0
//   10           every input of the file at step 0
//   ...          one line per step, up to the step in which the property fails
//   .
//
// or "0", the properties and "." when no bad state is reachable.
//
// korvel's path speaks of the written circuit, which may have lost
// signals (the cone of influence) or merged them (the simplification). A
// file latch takes the value of its image in the circuit at step 0, an
// input that of the circuit's input it became; a signal that was dropped
// is read by nothing the property or the constraints depend on, so it
// takes its reset value, or 0. The witness is replayed on the file before
// it is given: a path that does not lead the file to the property is a
// report on another problem.

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "aiger/answering/read_report.h"
#include "aiger/model.h"
#include "aiger/writing/write_reach.h"

namespace korvel::aiger {

class witness_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct aiger_witness {
    bool reached = false;
    // Indices of the bad-state properties (or outputs) the witness is for.
    std::vector<std::uint32_t> properties;
    // One character per latch of the file.
    std::string initial;
    // Per step, one character per input of the file.
    std::vector<std::string> inputs;
};

// A run of a written circuit (simplified_circuit::circuit): the first
// values of its latches and its inputs' values at every step, one value
// per latch and per input in its order.
struct circuit_trace {
    std::vector<bool> first_latches;
    std::vector<std::vector<bool>> inputs;
};

// The indices of the properties whose disjunction the final states are.
std::vector<std::uint32_t> chosen_properties(const model& file, const conversion_options& options);

// report: korvel's report on the problem that `options` make of `file`.
// Throws witness_error when it is a report on another problem, and
// conversion_error as the conversion does.
aiger_witness witness_of(const model& file, const conversion_options& options, const reach_report& report);

// The same from the problem's layout (layout_of); `chosen` are the indices
// of the properties whose disjunction the final states are.
aiger_witness witness_of(const model& file, const problem_layout& layout, const std::vector<std::uint32_t>& chosen,
                         const reach_report& report);

// The witness of a trace of `written` that ends in a bad state, replayed
// on the file; throws witness_error when it does not lead the file to one
// of the chosen properties.
aiger_witness witness_of(const model& file, const simplified_circuit& written, const std::vector<std::uint32_t>& chosen,
                         const circuit_trace& trace);

void write_witness(const aiger_witness& witness, std::ostream& out);

} // namespace korvel::aiger
