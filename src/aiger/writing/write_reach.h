#pragma once
// Turns a model into a REACH problem: is a bad state reachable from the
// initial states, and by how many steps at least?
//
// Latches and inputs are state variables. A latch's next-state copy follows
// its next-state function; an input's is free, so every state carries the
// input values of the step it starts and a path shows the inputs that drive
// it. The final states are the bad states: the chosen bad-state property,
// or the chosen output when the file has none (older files). Only their
// cone of influence and that of the constraints is written (cone.h). Invariant
// constraints hold in the initial states, in every state a transition
// leaves and in the final states. Larger gates read in more than one place
// become state variables too (see gate_structure.h), defined over
// current-state copies in the formulas that read them.

#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "aiger/model.h"
#include "aiger/simplifying/simplify.h"
#include "ordering/rehearsal.h"

namespace korvel::aiger {

struct conversion_options {
    // Index of the bad-state property (or output) to check, counted from 0
    // as in the symbol table; ignored when any_property is set.
    std::uint32_t property = 0;
    // The disjunction of all of them: a state is bad when any one fails.
    bool any_property = false;
    // Every input, latch and gate of the model, not only those that the
    // final states and the constraints can depend on.
    bool whole_model = false;
    // Simplify the circuit first (simplify.h); never with whole_model.
    bool simplify = true;
    simplify_options simplification;
    // Declare the variables in the order that a rehearsal of korvel's
    // fixpoint with the package's reordering ends with (ordering/), rather
    // than in the static order alone.
    bool reorder = true;
    ordering::rehearsal_budget rehearsal;
    // The file's name for the comment at the top; the benchmark's name is
    // made from it too. Empty for standard input.
    std::string source_name;
};

// A property choice that the model cannot satisfy.
class conversion_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's properties that the options choose, as its literals.
std::vector<literal> chosen_literals(const model& file, const conversion_options& options);

// The circuit that the options write: simplified, or as it stands.
simplified_circuit circuit_to_write(const model& file, const conversion_options& options);

void write_reach(const model& file, const conversion_options& options, std::ostream& out);

// The same over a circuit_to_write computed before; returns the rehearsal
// that ordered the variables, if one ran.
std::optional<ordering::found_order> write_reach(const model& file, const conversion_options& options,
                                                 simplified_circuit written, std::ostream& out);

// The written problem's state variables, for reading korvel's answer back
// in the file's own terms: declared in the static order, whatever order
// the problem was written in.
struct problem_layout {
    // The circuit written, and what each signal of the file became in it.
    simplified_circuit written;
    // The problem's :variables in their order, and for each the circuit's
    // variable it stands for: an input, a latch or a named AND gate; 0 for
    // the placeholder of a circuit without inputs and latches.
    std::vector<std::string> names;
    std::vector<std::uint32_t> variables;
};

// Throws conversion_error as write_reach does.
problem_layout layout_of(const model& file, const conversion_options& options);
problem_layout layout_of(const model& file, const conversion_options& options, simplified_circuit written);

} // namespace korvel::aiger
