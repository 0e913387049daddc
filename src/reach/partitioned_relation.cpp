/*
 * Prepares both directions of a clustered relation once, so that an image or preimage only runs
 * through ready steps. The constructor turns cluster supports into schedules and plan turns each
 * schedule into clusters paired with cubes, which take_product consumes.
 */
#include "reach/partitioned_relation.h"

#include "formula/variable_cube.h"
#include "formula/variable_support.h"

namespace sat {

partitioned_relation::partitioned_relation(std::vector<bdd> clusters, const std::vector<int>& current,
                                           const std::vector<int>& next)
    : clusters_(std::move(clusters)) {
    std::vector<std::vector<int>> supports;
    supports.reserve(clusters_.size());
    // The supports are read from clusters_, since the parameter has been moved from; their
    // positions are the cluster numbers that plan looks up later.
    for (const bdd& cluster : clusters_) supports.push_back(variables_tested_list(cluster));
    forward_schedule_ = make_schedule(supports, current);
    backward_schedule_ = make_schedule(supports, next);
    forward_steps_ = plan(forward_schedule_);
    backward_steps_ = plan(backward_schedule_);
}

std::vector<product_step> partitioned_relation::plan(const image_schedule& schedule) const {
    std::vector<product_step> steps;
    steps.reserve(schedule.size());
    for (const schedule_step& step : schedule)
        steps.push_back({clusters_[static_cast<std::size_t>(step.cluster)], variable_cube(step.quantified)});
    return steps;
}

bdd partitioned_relation::forward(const bdd& from) const { return take_product(from, forward_steps_); }

bdd partitioned_relation::backward(const bdd& to) const { return take_product(to, backward_steps_); }

} // namespace sat
