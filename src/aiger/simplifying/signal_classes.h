#pragma once
// Candidate classes of signals that may be equal, or opposite, in every
// reachable state: a partition of the variables that simulation and
// counterexamples only ever split. Each signal has a phase, its value in the
// first pattern it was seen in; two signals of a class are equal when their
// phases agree and opposite when they differ. The representative of a class
// is its smallest variable, so that it comes before every other member in
// the circuit: the constant, then inputs, latches and gates.

#include <cstdint>
#include <vector>

#include "aiger/model.h"
#include "aiger/simplifying/simulation.h"

namespace korvel::aiger {

class signal_classes {
public:
    // All variables in one class.
    explicit signal_classes(std::uint32_t variables);

    // Splits every class by its members' values in the patterns of `valid`
    // (normalised by phase). The first call fixes the phases from the
    // lowest valid pattern. Returns whether a class split.
    bool refine(const std::vector<pattern_word>& words, pattern_word valid);

    // Takes var out of its class.
    void separate(std::uint32_t var);

    bool has_class(std::uint32_t var) const { return class_of_[var] != none; }
    // The literal of var's representative that equals var; var's own
    // positive literal when it is alone.
    literal representative(std::uint32_t var) const;

private:
    static constexpr std::uint32_t none = 0xffffffffu;

    std::vector<std::uint32_t> class_of_;
    std::vector<std::uint32_t> first_of_class_;
    std::vector<char> phase_;
    bool phased_ = false;
};

} // namespace korvel::aiger
