/*
 * Ranks each clause by the places of its topmost and deepest variables in the given order, then
 * returns the clause numbers sorted by that pair.
 */
#include "cnf/clause_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace korvel::cnf {

std::vector<std::size_t> clause_sequence(const cnf_formula& formula, const std::vector<int>& order) {
    // Indexed by variable number, so slot 0 stays unused. No number in order, and no variable in a
    // clause, may exceed order.size().
    std::vector<int> position(order.size() + 1, 0);
    for (std::size_t p = 0; p < order.size(); ++p) position[static_cast<std::size_t>(order[p])] = static_cast<int>(p);

    // (first position, last position) of each clause; the empty clause
    // comes first, it makes everything false at once.
    std::vector<std::pair<int, int>> reach(formula.clause_count(), {-1, -1});
    for (std::size_t k = 0; k < formula.clause_count(); ++k) {
        bool any = false;
        for (const int literal : formula.literals(k)) {
            const int at = position[static_cast<std::size_t>(std::abs(literal))];
            if (!any) reach[k] = {at, at};
            reach[k].first = std::min(reach[k].first, at);
            reach[k].second = std::max(reach[k].second, at);
            any = true;
        }
    }
    std::vector<std::size_t> sequence(formula.clause_count());
    std::iota(sequence.begin(), sequence.end(), std::size_t{0});
    // Stable, so equal pairs keep file order. With order {3, 1, 2}, clause (1 -2) has {1, 2} and
    // clause (3 2) has {0, 2}, so the latter goes first.
    std::stable_sort(sequence.begin(), sequence.end(),
                     [&](std::size_t a, std::size_t b) { return reach[a] < reach[b]; });
    return sequence;
}

} // namespace korvel::cnf
