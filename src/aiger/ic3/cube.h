#pragma once
// A cube: a conjunction of latch literals (the circuit's own literals of
// its latch variables), sorted and without repeats. IC3 learns a cube as
// the clause of its negated literals: "no state of this cube".

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

using cube = std::vector<literal>;

// Whether every literal of `small` is in `large`: the clause of `small`
// then excludes every state that the clause of `large` excludes.
inline bool subsumes(const cube& small, const cube& large) {
    return small.size() <= large.size() && std::includes(large.begin(), large.end(), small.begin(), small.end());
}

// Whether some initial state lies in the cube: no literal of it
// contradicts a latch's reset value (a latch whose first value is open
// contradicts nothing).
inline bool meets_initial(const model& circuit, const cube& c) {
    for (literal l : c) {
        const latch& x = circuit.latches[variable_of(l) - circuit.latch_variable(0)];
        if (x.reset <= 1 && (x.reset == 1) == is_negated(l)) return false;
    }
    return true;
}

// A clause over latch literals and the cube of the states it excludes
// hold the same literals negated.
inline cube cube_excluded_by(const std::vector<literal>& clause) {
    cube c;
    c.reserve(clause.size());
    for (literal l : clause) c.push_back(negate(l));
    std::sort(c.begin(), c.end());
    c.erase(std::unique(c.begin(), c.end()), c.end());
    return c;
}

inline std::vector<std::vector<literal>> clauses_excluding(const std::vector<cube>& cubes) {
    std::vector<std::vector<literal>> clauses;
    clauses.reserve(cubes.size());
    for (const cube& c : cubes) {
        std::vector<literal> clause;
        clause.reserve(c.size());
        for (literal l : c) clause.push_back(negate(l));
        clauses.push_back(std::move(clause));
    }
    return clauses;
}

// The cube of a full state: every latch at its value.
inline cube cube_of_state(const model& circuit, const std::vector<bool>& latches) {
    cube c;
    c.reserve(latches.size());
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k)
        c.push_back(2 * circuit.latch_variable(k) + (latches[k] ? 0u : 1u));
    return c;
}

} // namespace korvel::aiger
