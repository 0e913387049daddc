#pragma once
// Exact model counts over a chosen set of variables, in one walk of the BDD
// that also counts its nodes.
//
// A count is taken over the variables of one or two maps (the state
// variables of a reached set, both copies for a transition relation). Levels
// that an edge skips double the count only when their variable is counted,
// so the numbers stay near the count itself instead of near 2^bdd_varnum().
// They are whole numbers of as many 64-bit words as they need, kept in one
// pool per walk: no allocation per node. A BDD that depends on a variable
// outside the set has a count that may not be whole; it is taken again in
// arbitrary-precision rationals.

#include <cstdint>
#include <string>
#include <vector>

#include <bdd.h>

#include "formula/exact_count.h"
#include "formula/variable_map.h"

namespace sat {

// The counted variables as levels of the package's current order.
class counted_levels {
public:
    explicit counted_levels(const variable_map& vars);
    counted_levels(const variable_map& first, const variable_map& second);

    int count() const { return counted_; }
    bool counts_level(int level) const { return before_[level + 1] != before_[level]; }
    // Counted variables at levels above (closer to the root than) level;
    // level bdd_varnum() stands for the terminals.
    int counted_before(int level) const { return before_[level]; }
    int levels() const { return static_cast<int>(before_.size()) - 1; }

private:
    void add(const variable_map& vars, std::vector<char>& counted) const;
    void finish(const std::vector<char>& counted);

    int counted_ = 0;
    std::vector<int> before_;
};

// A node count and a model count from one walk.
struct set_size {
    int nodes = 0;
    std::string count;  // as count_to_text writes it
};

// Counting walks share one memo, kept between walks so that a walk
// allocates nothing once the memo has grown; counting is not reentrant.
class model_counter {
public:
    explicit model_counter(counted_levels levels);

    // Node count (as bdd_nodecount) and model count of f.
    set_size measure(const bdd& f);
    // The model count of f as count_to_text writes it.
    std::string count_text(const bdd& f) { return measure(f).count; }
    // Whether the model count of f is more than 1.
    bool more_than_one(const bdd& f);

private:
    // After a walk: the count of the walked BDD, unless it depends on a
    // variable that is not counted.
    struct walk_result {
        int nodes;
        bool whole;
    };
    walk_result walk(const bdd& f);
    std::uint32_t below(int node);
    int level_of(int node) const;
    assignment_count rational_count(const bdd& f) const;

    counted_levels levels_;
    bool whole_ = true;
};

} // namespace sat
