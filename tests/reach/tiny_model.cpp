/*
 * Builds state sets and relations as unions of cubes over interleaved variables. Each state passes
 * through cube(), where copy 0 selects the current-state variables and copy 1 the next-state ones.
 * An edge is the conjunction of one cube of each copy, and chain() first turns its state numbers
 * into text with digits().
 */
#include "tiny_model.h"

#include <stdexcept>

tiny_model::tiny_model(int bits) : bits_(bits) {
    for (int k = 0; k < bits; ++k) {
        const std::string name(1, static_cast<char>('a' + k));
        variables0_.add(name, 2 * k);
        variables1_.add(name, 2 * k + 1);
    }
    bdd_setvarnum(2 * bits + 1);
}

bdd tiny_model::cube(const std::string& digits, int copy) const {
    if (static_cast<int>(digits.size()) != bits_) throw std::logic_error("state " + digits);
    bdd result = bddtrue;
    for (int k = 0; k < bits_; ++k) {
        const bdd literal = bdd_ithvar(2 * k + copy);
        result &= digits[k] == '1' ? literal : !literal;
    }
    return result;
}

bdd tiny_model::state(const std::string& digits) const { return cube(digits, 0); }

bdd tiny_model::next_state(const std::string& digits) const { return cube(digits, 1); }

bdd tiny_model::states(std::initializer_list<const char*> list) const {
    bdd result = bddfalse;
    for (const char* digits : list) result |= state(digits);
    return result;
}

bdd tiny_model::relation(std::initializer_list<std::pair<const char*, const char*>> edges) const {
    bdd result = bddfalse;
    for (const auto& [from, to] : edges) result |= state(from) & next_state(to);
    return result;
}

std::string tiny_model::digits(int number) const {
    std::string text;
    // The lowest bit comes first: with three bits, 6 gives "011". Higher bits are dropped, so 8
    // gives "000".
    for (int k = 0; k < bits_; ++k) text += (number >> k) & 1 ? '1' : '0';
    return text;
}

bdd tiny_model::chain(int length, std::initializer_list<std::pair<int, int>> extra) const {
    bdd result = bddfalse;
    // A length of 4 gives the edges 0 -> 1, 1 -> 2 and 2 -> 3; a length of 1 or less gives none.
    for (int i = 0; i + 1 < length; ++i) result |= state(digits(i)) & next_state(digits(i + 1));
    for (const auto& [from, to] : extra) result |= state(digits(from)) & next_state(digits(to));
    return result;
}
