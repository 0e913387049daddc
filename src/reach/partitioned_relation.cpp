#include "reach/partitioned_relation.h"

#include "formula/variable_cube.h"
#include "formula/variable_support.h"

namespace sat {

namespace {

std::vector<int> support_of(const bdd& f) {
    const std::vector<bool> tested = variables_tested(f);
    std::vector<int> support;
    for (std::size_t v = 0; v < tested.size(); ++v)
        if (tested[v]) support.push_back(static_cast<int>(v));
    return support;
}

} // namespace

partitioned_relation::partitioned_relation(std::vector<bdd> clusters, const std::vector<int>& current,
                                           const std::vector<int>& next)
    : clusters_(std::move(clusters)) {
    std::vector<std::vector<int>> supports;
    supports.reserve(clusters_.size());
    for (const bdd& cluster : clusters_) supports.push_back(support_of(cluster));
    forward_schedule_ = make_schedule(supports, current);
    backward_schedule_ = make_schedule(supports, next);
    forward_steps_ = plan(forward_schedule_);
    backward_steps_ = plan(backward_schedule_);
}

std::vector<partitioned_relation::planned_step> partitioned_relation::plan(const image_schedule& schedule) const {
    std::vector<planned_step> steps;
    steps.reserve(schedule.size());
    for (const schedule_step& step : schedule)
        steps.push_back({clusters_[static_cast<std::size_t>(step.cluster)], variable_cube(step.quantified)});
    return steps;
}

bdd partitioned_relation::apply(const bdd& start, const std::vector<planned_step>& steps) {
    bdd product = start;
    for (const planned_step& step : steps) {
        if (product == bddfalse) break;
        // The package takes no empty set of variables to quantify.
        product = step.cube == bddtrue ? product & step.cluster
                                       : bdd_appex(product, step.cluster, bddop_and, step.cube);
    }
    return product;
}

bdd partitioned_relation::forward(const bdd& from) const { return apply(from, forward_steps_); }

bdd partitioned_relation::backward(const bdd& to) const { return apply(to, backward_steps_); }

} // namespace sat
