#pragma once
// Makes a circuit smaller before its BDDs, keeping what the property sees.
//
// The steps, each optional past the first:
// - structural: one AND gate per pair of operands (in either order),
//   constants propagated through the gates, latches that never leave their
//   reset value made constants, and only the cone of influence of the
//   properties and the constraints kept;
// - signal correspondence: gates and latches that are equal, or opposite,
//   in every reachable state (found by simulation, proved by induction with
//   a SAT solver) merged into one.
// A merged signal equals its representative in every reachable state under
// every input, so the simplified circuit steps through the same states as
// the file's (read through the image below), meets the same constraints
// and the same bad states: verdict and shortest path length are the file's.

#include <cstdint>
#include <memory>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

// The image of a file's signal that the simplified circuit does not keep,
// since neither the properties nor the constraints depend on it.
inline constexpr literal no_literal = 0xffffffffu;

struct simplify_options {
    // Off: the structural steps alone.
    bool signal_correspondence = true;
    // The SAT solver's conflicts that the induction may spend in all. A
    // count, not seconds, so that a file always gives the same problem; when
    // it runs out, the pass keeps what it has proved.
    std::uint64_t conflict_limit = 100000;
};

struct simplification_summary {
    // Structural steps, within the file's cone of influence.
    std::uint32_t duplicate_gates = 0;
    std::uint32_t constant_gates = 0;
    std::uint32_t constant_latches = 0;
    // Signal correspondence.
    std::uint32_t merged_latches = 0;
    std::uint32_t merged_gates = 0;
    bool correspondence_complete = true;  // reached its fixpoint within the limit
    std::uint64_t conflicts = 0;
    // What no longer fed the properties or the constraints once the rest
    // was merged or made constant.
    std::uint32_t unread_inputs = 0;
    std::uint32_t unread_latches = 0;
    std::uint32_t unread_gates = 0;
};

// One step that replaced signals: the circuit it started from, and per
// variable of it the literal that stands for it from then on (its own
// positive literal where nothing replaces it). What a step replaced holds in
// every reachable state of its circuit, given every step before it: a
// latch that never leaves its reset value, or a signal equal to its
// representative, proved inductive together with the others of its step.
struct simplification_step {
    model circuit;
    std::vector<literal> replacement;
};

struct simplified_circuit {
    // The circuit to write. Its inputs and latches say where they came from
    // (input_origin, latch_origin); its gates keep their file_variable.
    // Outputs and bad-state properties are not carried: see `properties`.
    model circuit;
    // The chosen properties and the circuit's constraints, as its literals;
    // a property or constraint may have become a constant (0 or 1).
    std::vector<literal> properties;
    // Per variable of the file: the literal of `circuit` that equals it in
    // every reachable state, or no_literal.
    std::vector<literal> image;
    bool simplified = false;
    simplification_summary summary;
    // The steps from the file to `circuit`, in their order, for a
    // certificate to state what they proved over the file's own signals;
    // each step's circuit reads the file's inputs and latches through
    // input_origin and latch_origin. Shared, since the circuit is copied
    // often and the steps never change.
    std::shared_ptr<const std::vector<simplification_step>> steps;
};

// The file's circuit as it stands: the image is the identity.
simplified_circuit unsimplified(const model& file, const std::vector<literal>& properties);

simplified_circuit simplify(const model& file, const std::vector<literal>& properties, const simplify_options& options);

} // namespace korvel::aiger
