#pragma once
// Exact model counts over a chosen set of variables.
//
// A count is taken over the variables of one or two maps (the state
// variables of a reached set, both copies for a transition relation). Levels
// that an edge skips double the count only when their variable is counted,
// so the numbers stay near the count itself instead of near 2^bdd_varnum().
// They are whole numbers of as many 64-bit words as they need, kept in one
// pool: no allocation per node. A BDD that depends on a variable
// outside the set has a count that may not be whole; it is taken again in
// arbitrary-precision rationals.

#include <memory>
#include <string>
#include <vector>

#include <bdd.h>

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

// A node count and a model count.
struct set_size {
    int nodes = 0;
    std::string count;  // as count_to_text writes it
};

// Counts of one set after another. The counts of the nodes are kept until
// the package collects garbage (which may give a node's number to another
// node): the reached sets of a fixpoint share most of their nodes, so each
// row walks only the nodes that are new since the row before.
class model_counter {
public:
    explicit model_counter(counted_levels levels);
    ~model_counter();
    model_counter(model_counter&&) noexcept;
    model_counter& operator=(model_counter&&) noexcept;

    // Node count (bdd_nodecount) and model count of f.
    set_size measure(const bdd& f);
    // The model count of f as count_to_text writes it.
    std::string count_text(const bdd& f);

private:
    struct memo;
    // Leaves the count of f in the memo; false when f depends on a variable
    // that is not counted, whose count may not be whole.
    bool walk(const bdd& f);

    counted_levels levels_;
    std::unique_ptr<memo> memo_;
};

} // namespace sat
