#pragma once
// IC3's frames as data: F_0 is the initial states, and F_k for k >= 1
// holds the states that no learned clause of level k or above excludes, an
// over-approximation of the states reachable in k steps or fewer. Each
// clause is stored once, at the highest level it is known to hold in (a
// clause of level j holds in F_1 .. F_j); F_k is the set of clauses of
// level k and above, so F_1 <= F_2 <= ... as sets of states.
//
// When no clause is stored at level k, F_k = F_(k+1): every state of F_k
// steps into F_k, and the clauses above k are an inductive invariant.
// Clauses known to hold in every reachable state (the invariant's, or
// given from outside) are kept apart, at no level.

#include <cstdint>
#include <vector>

#include "aiger/ic3/cube.h"

namespace korvel::aiger {

class frames {
public:
    // The highest level, N: levels 1 .. N exist.
    std::uint32_t top() const { return static_cast<std::uint32_t>(levels_.size()) - 1; }
    void add_level() { levels_.emplace_back(); }

    // The clause of `c` at `level` (1 .. top()); clauses of levels up to
    // it that it subsumes are dropped, since it excludes all they do.
    void add(const cube& c, std::uint32_t level);
    void add_everywhere(const cube& c) { always_.push_back(c); }

    // The clauses stored at exactly `level`.
    const std::vector<cube>& at(std::uint32_t level) const { return levels_[level]; }
    const std::vector<cube>& everywhere() const { return always_; }

    // Moves the clause at `level`, index `k`, one level up.
    void promote(std::uint32_t level, std::size_t k);

    // Whether a stored clause of `level` or above excludes every state of
    // the cube.
    bool excludes(const cube& c, std::uint32_t level) const;

    // The lowest level k (1 .. top() - 1) with no clause stored, 0 when
    // there is none.
    std::uint32_t equal_levels() const;

    // The clauses of the levels above k and those kept apart.
    std::vector<cube> invariant_above(std::uint32_t k) const;

    std::size_t clauses() const;

private:
    // Per level (index 0 unused): the clauses stored at it.
    std::vector<std::vector<cube>> levels_{1};
    std::vector<cube> always_;
};

} // namespace korvel::aiger
