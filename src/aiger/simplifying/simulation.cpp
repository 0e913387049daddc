/*
 * Evaluates a circuit in single passes over its gates, which works because a gate is listed after
 * those it reads. Two functions step 64 patterns at once, gates first and then latches; the third
 * runs the same pass on three-valued signals to find latches stuck at their reset value.
 */
#include "aiger/simplifying/simulation.h"

namespace korvel::aiger {

void simulate_gates(const model& m, std::vector<pattern_word>& words) {
    words[0] = 0;
    for (std::uint32_t k = 0; k < m.and_count(); ++k) {
        const and_gate& g = m.ands[k];
        words[m.and_variable(k)] = word_of(words, g.rhs0) & word_of(words, g.rhs1);
    }
}

std::vector<pattern_word> next_latch_words(const model& m, const std::vector<pattern_word>& words) {
    // A separate vector, since a latch may read another latch: two that swap values would lose one
    // if written in place.
    std::vector<pattern_word> next(m.latch_count());
    for (std::uint32_t k = 0; k < m.latch_count(); ++k) next[k] = word_of(words, m.latches[k].next);
    return next;
}

std::vector<char> constant_latches(const model& m) {
    // Three values in two bits: 1 may be 0, 2 may be 1, 3 unknown.
    auto value_of = [](const std::vector<unsigned char>& v, literal lit) -> unsigned char {
        unsigned char x = v[variable_of(lit)];
        // Negation swaps the two bits: 1 becomes 2, 2 becomes 1, and 3 stays unknown.
        return is_negated(lit) ? static_cast<unsigned char>(((x & 1) << 1) | (x >> 1)) : x;
    };
    std::vector<char> constant(m.latch_count(), 0);
    // Starts from every initialised latch and only removes, so the loop ends.
    for (std::uint32_t k = 0; k < m.latch_count(); ++k) constant[k] = m.latches[k].reset <= 1;
    std::vector<unsigned char> v(m.max_variable() + 1, 3);
    v[0] = 1;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::uint32_t k = 0; k < m.latch_count(); ++k)
            v[m.latch_variable(k)] = constant[k] ? (m.latches[k].reset ? 2 : 1) : 3;
        for (std::uint32_t k = 0; k < m.and_count(); ++k) {
            unsigned char a = value_of(v, m.ands[k].rhs0), b = value_of(v, m.ands[k].rhs1);
            // May be 0 if either operand may, may be 1 only if both may: 1 and 3 give 1, 2 and 3
            // give 3.
            v[m.and_variable(k)] = static_cast<unsigned char>(((a | b) & 1) | (a & b & 2));
        }
        for (std::uint32_t k = 0; k < m.latch_count(); ++k) {
            // An unknown next value (3) also disqualifies. Each removal weakens what other latches
            // relied on, hence another round.
            if (constant[k] && value_of(v, m.latches[k].next) != (m.latches[k].reset ? 2 : 1)) {
                constant[k] = 0;
                changed = true;
            }
        }
    }
    return constant;
}

} // namespace korvel::aiger
