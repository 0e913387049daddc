#pragma once
// A transition relation kept as clusters, with one image schedule for each
// direction (see image_schedule.h).

#include <vector>

#include <bdd.h>

#include "reach/image_schedule.h"
#include "reach/product_steps.h"

namespace sat {

class partitioned_relation {
public:
    // clusters: the relation is their conjunction (not empty); current and
    // next: the current-state and next-state variable numbers, ascending.
    partitioned_relation(std::vector<bdd> clusters, const std::vector<int>& current,
                         const std::vector<int>& next);

    // exists current . from and relation: a set over next-state variables.
    bdd forward(const bdd& from) const;
    // exists next . to and relation, to over next-state variables: a set
    // over current-state variables.
    bdd backward(const bdd& to) const;

    const std::vector<bdd>& clusters() const { return clusters_; }
    const image_schedule& forward_schedule() const { return forward_schedule_; }
    const image_schedule& backward_schedule() const { return backward_schedule_; }

private:
    std::vector<product_step> plan(const image_schedule& schedule) const;

    std::vector<bdd> clusters_;
    image_schedule forward_schedule_;
    image_schedule backward_schedule_;
    std::vector<product_step> forward_steps_;
    std::vector<product_step> backward_steps_;
};

} // namespace sat
