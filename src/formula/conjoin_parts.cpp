#include "formula/conjoin_parts.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "formula/bdd_builder.h"
#include "formula/elimination_order.h"
#include "formula/operand_order.h"
#include "formula/variable_support.h"

namespace sat {

namespace {

// A variable taken with this many neighbours or more, or with half of all
// variables, ends the attempt before any BDD is built. Formulas that wide
// (random 3-CNF of 200 variables, the pigeonhole principle, n queens) were
// no faster that way, or passed the node limit below; the half keeps small
// dense formulas from trying at all (pigeonhole 9 took a quarter longer).
constexpr std::size_t width_limit = 64;
// Steps the order may take per variable occurrence in the parts.
constexpr std::size_t order_work_per_occurrence = 64;
// A result on the way with more nodes than this for each variable of the
// parts ends the attempt, and the parts are conjoined directly. Where the
// order paid, the largest results stayed near 250 nodes a variable (a
// factoring circuit of 1,123 variables: 247,000); where it did not, they
// passed a thousand a variable within the first steps (the pigeonhole
// principle, 10 holes: 329,000 over 110 variables), and the last step
// before the limit could take seconds: a low limit gives up cheaply.
constexpr std::size_t nodes_per_variable = 400;
// Small formulas may always grow this far.
constexpr std::size_t least_node_limit = 10000;

// The variable quantified out of the conjunction of its parts: all but the
// last conjoined, then the last in one relational product. Nothing when a
// result grows past the node limit.
std::optional<bdd> quantify_bucket(const std::vector<bdd>& bucket, int var, std::size_t node_limit) {
    const std::vector<std::size_t> order = combination_order(bucket);
    bdd others = bddtrue;
    for (std::size_t k = 0; k + 1 < order.size(); ++k) {
        others = bdd_builder::make_and(others, bucket[order[k]]);
        if (others == bddfalse) return others;
        if (static_cast<std::size_t>(bdd_nodecount(others)) > node_limit) return std::nullopt;
    }
    bdd rest = bdd_appex(others, bucket[order.back()], bddop_and, bdd_ithvar(var));
    if (static_cast<std::size_t>(bdd_nodecount(rest)) > node_limit) return std::nullopt;
    return rest;
}

std::optional<bdd> conjoin_by_elimination(const std::vector<bdd>& parts, const std::vector<std::vector<int>>& supports,
                                          const std::vector<int>& order) {
    std::vector<int> step_of(static_cast<std::size_t>(bdd_varnum()), -1);
    for (std::size_t step = 0; step < order.size(); ++step) step_of[static_cast<std::size_t>(order[step])] = static_cast<int>(step);
    const auto first_step = [&](const std::vector<int>& support) {
        int first = static_cast<int>(order.size());
        for (int var : support) first = std::min(first, step_of[static_cast<std::size_t>(var)]);
        return static_cast<std::size_t>(first);
    };

    std::vector<std::vector<bdd>> buckets(order.size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (parts[k] == bddfalse) return bdd(bddfalse);
        if (supports[k].empty()) continue;
        buckets[first_step(supports[k])].push_back(parts[k]);
    }

    const std::size_t node_limit = std::max(least_node_limit, nodes_per_variable * order.size());
    // Forward: quantify each variable out of the conjunction of its parts.
    for (std::size_t step = 0; step < order.size(); ++step) {
        if (buckets[step].empty()) continue;
        std::optional<bdd> rest = quantify_bucket(buckets[step], order[step], node_limit);
        if (!rest) return std::nullopt;
        if (*rest == bddfalse) return bdd(bddfalse);
        if (*rest != bddtrue) buckets[first_step(variables_tested_list(*rest))].push_back(std::move(*rest));
    }

    // Backward: the parts and results of the variables from a step on
    // conjoin to the formula's projection onto those variables (each result
    // stands for the parts of the variable it came from); each earlier
    // variable's parts, conjoined on, add that variable back.
    bdd whole = bddtrue;
    for (std::size_t step = order.size(); step-- > 0;) {
        for (bdd& part : buckets[step]) {
            whole = bdd_builder::make_and(part, whole);
            part = bddtrue;
        }
    }
    return whole;
}

} // namespace

bdd conjoin_parts(std::vector<bdd> parts) {
    // Two parts are one conjunction either way.
    if (parts.size() > 2) {
        std::vector<std::vector<int>> supports;
        supports.reserve(parts.size());
        std::vector<bool> occurs(static_cast<std::size_t>(bdd_varnum()), false);
        std::size_t variables = 0;
        for (const bdd& part : parts) {
            supports.push_back(variables_tested_list(part));
            for (int var : supports.back())
                if (!occurs[static_cast<std::size_t>(var)]) {
                    occurs[static_cast<std::size_t>(var)] = true;
                    ++variables;
                }
        }
        const std::optional<std::vector<int>> order =
            elimination_order(supports, std::min(width_limit, variables / 2), order_work_per_occurrence);
        if (order) {
            std::optional<bdd> whole = conjoin_by_elimination(parts, supports, *order);
            if (whole) return *whole;
        }
    }
    return combine_operands(std::move(parts), &bdd_builder::make_and);
}

} // namespace sat
