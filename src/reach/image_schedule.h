#pragma once
// The schedule of an image computed from clusters.
//
// An image of S under clusters C1 ... Cm is
//     exists Q . S and C1 and ... and Cm,
// Q being the variables quantified (current-state ones for an image,
// next-state ones for a preimage). Taken one cluster at a time, a variable
// of Q can be quantified as soon as no cluster still to come mentions it,
// and the products stay small when the clusters that let many variables go
// come first. A schedule is that plan as data: the order of the clusters
// and, for each, the variables quantified right after it (with the
// package's relational product, bdd_appex, one call per cluster).
// Variables of Q that no cluster mentions go with the first step.
//
// The order is chosen greedily, after the cost heuristic of the IWLS'95
// image scheme: among the clusters left, take the one with the highest
//     quantified_weight * v / w  +  support_weight * w / W
//         - introduced_weight * x / X,
// where w counts the cluster's variables of Q still alive, v those of
// them that no other cluster left mentions (they go right after it), W the
// variables of Q alive in all clusters left, x the kept variables (the
// other copy) that the cluster brings in first and X those not yet brought
// in. Ties go to the earlier cluster.

#include <iosfwd>
#include <vector>

namespace sat {

struct schedule_weights {
    double quantified_weight;
    double support_weight;
    double introduced_weight;
};

// See image_schedule.cpp for their reasons.
extern const schedule_weights default_schedule_weights;

struct schedule_step {
    int cluster;                    // position in the clusters given
    std::vector<int> quantified;    // variable numbers, ascending
};

using image_schedule = std::vector<schedule_step>;

// supports[i] lists the variables cluster i depends on, ascending;
// quantified the variables of Q, ascending; every other variable of a
// support is kept. One step per cluster; every variable of Q is quantified
// in exactly one step.
image_schedule make_schedule(const std::vector<std::vector<int>>& supports,
                             const std::vector<int>& quantified,
                             const schedule_weights& weights = default_schedule_weights);

// One line per step: "C<cluster>: quantify <v> <v> ...", for tests and
// for reading a plan.
std::ostream& operator<<(std::ostream& out, const image_schedule& schedule);

} // namespace sat
