#pragma once
// An and-inverter graph built a gate at a time, for the circuits a
// certificate writes: one gate per pair of operands (structural hashing)
// and constants folded, so that the copies of a circuit that a
// certificate makes share every gate they have in common.
//
// Literals are the builder's own until finish(), which numbers the
// result the way a model is numbered (inputs, latches, gates): a latch
// may be made after the gates its next-state function reads, or before.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

class aig_builder {
public:
    aig_builder();

    literal input();
    // reset: 0, 1, or uninitialised_reset for a latch whose first value
    // is open.
    literal latch(literal reset);
    static constexpr literal uninitialised_reset = 2;
    void set_next(literal latch, literal next);

    literal and_of(literal a, literal b);
    literal or_of(literal a, literal b) { return negate(and_of(negate(a), negate(b))); }
    // a == b, and if s then t else e.
    literal equal(literal a, literal b);
    literal ite(literal s, literal t, literal e);
    literal and_all(const std::vector<literal>& lits);

    std::uint32_t and_count() const { return ands_; }

    // The circuit, in the model's numbering; outputs, properties,
    // constraints and names are the caller's to add, through the image.
    struct finished {
        model circuit;
        // Per literal of the builder's: its literal in `circuit`.
        std::vector<literal> image;
        literal operator()(literal lit) const { return image[variable_of(lit)] ^ (lit & 1u); }
    };
    finished finish() const;

private:
    enum class kind : std::uint8_t { constant, input, latch, gate };
    struct node {
        kind what;
        literal a = 0, b = 0;  // a gate's operands; a latch's next value and reset
    };
    std::vector<node> nodes_;
    std::unordered_map<std::uint64_t, literal> known_;
    std::uint32_t inputs_ = 0, latches_ = 0, ands_ = 0;
};

} // namespace korvel::aiger
