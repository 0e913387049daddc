#pragma once
// A state set given as the conjunction of parts, such as the final states
// of a hardware model: a property and the definitions of the gates it
// reads. Their conjunction can be far larger than any set the solver meets
// it with, so it is kept in clusters (see relation_clusters.h) and each
// question conjoins the set asked about with them one at a time. Parts
// that fit in one cluster are the whole set, and every question is the one
// conjunction it always was.

#include <vector>

#include <bdd.h>

#include "reach/product_steps.h"

namespace sat {

class state_parts {
public:
    // One part: the whole set. Not explicit, so that a single set serves
    // wherever parts are taken.
    state_parts(const bdd& whole);
    // The set is the conjunction of parts (of none: every state). A part
    // larger than the default cluster limit is a cluster of its own; the
    // others are clustered under that limit, and their clusters come
    // first.
    explicit state_parts(const std::vector<bdd>& parts);

    // Whether some state of set lies in this set.
    bool met_by(const bdd& set) const;
    // set and this set: the same canonical BDD as the conjunction with the
    // whole set.
    bdd meet(const bdd& set) const;
    // The conjunction of the clusters, built on each call.
    bdd whole() const;

    const std::vector<bdd>& clusters() const { return clusters_; }

private:
    std::vector<bdd> clusters_;
    // The clusters in order, each followed by the variables that no later
    // cluster tests: the question whether a set meets this one forgets
    // them as it goes.
    std::vector<product_step> meet_steps_;
};

} // namespace sat
