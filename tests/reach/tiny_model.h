#pragma once
// Small REACH problems built directly as BDDs, laid out as the reader lays
// out a declaration: the k-th name has current-state variable 2k and
// next-state variable 2k + 1, and one spare variable follows all pairs.
//
// States are written as 0/1 strings, one digit per name in declaration
// order: the same text the REACH report prints for a state.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <bdd.h>

#include "formula/variable_map.h"

class tiny_model {
public:
    // Names a, b, c, ...; sizes the package to 2 * bits + 1 variables.
    explicit tiny_model(int bits);

    int bits() const { return bits_; }
    const sat::variable_map& variables0() const { return variables0_; }
    const sat::variable_map& variables1() const { return variables1_; }

    bdd state(const std::string& digits) const;
    bdd next_state(const std::string& digits) const;
    bdd states(std::initializer_list<const char*> list) const;
    // The relation holding exactly the given (from, to) pairs.
    bdd relation(std::initializer_list<std::pair<const char*, const char*>> edges) const;
    // A chain 0 -> 1 -> ... -> length - 1 over binary-numbered states, plus
    // the extra edges given by state number.
    bdd chain(int length, std::initializer_list<std::pair<int, int>> extra = {}) const;
    // The state with the number's bits, name a holding the lowest bit.
    std::string digits(int number) const;

private:
    bdd cube(const std::string& digits, int copy) const;

    int bits_;
    sat::variable_map variables0_;
    sat::variable_map variables1_;
};
