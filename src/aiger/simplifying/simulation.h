#pragma once
// Simulation of a circuit, 64 patterns at once: one bit of a word per
// pattern, one word per variable.

#include <cstdint>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

using pattern_word = std::uint64_t;

inline pattern_word word_of(const std::vector<pattern_word>& words, literal lit) {
    return words[variable_of(lit)] ^ (is_negated(lit) ? ~pattern_word{0} : 0);
}

// words: one per variable, the inputs' and latches' set; fills in the
// constant and the AND gates.
void simulate_gates(const model& m, std::vector<pattern_word>& words);

// The latches' next values, from words that simulate_gates filled.
std::vector<pattern_word> next_latch_words(const model& m, const std::vector<pattern_word>& words);

// The latches that never leave their reset value: the largest set of
// initialised latches whose next-state functions give their reset values
// whenever the latches of the set hold theirs, whatever the inputs and the
// other latches. Per latch, 1 when it is constant.
std::vector<char> constant_latches(const model& m);

} // namespace korvel::aiger
