/*
 * Simulates quantifying variables out one by one on a graph, without building BDDs. Supports
 * become sorted neighbour lists over dense vertex indices; a priority queue then picks vertices,
 * and each pick rewrites the lists around it. The answer holds the callers' variable numbers
 * again, and either limit, width or work, ends the attempt with no order.
 */
#include "formula/elimination_order.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>

namespace sat {

namespace {

// Small inputs may spend this many steps whatever their size.
constexpr std::size_t least_work = std::size_t{1} << 20;

} // namespace

std::optional<std::vector<int>> elimination_order(const std::vector<std::vector<int>>& supports,
                                                  std::size_t width_limit, std::size_t work_per_occurrence) {
    // The graph is over the variables that occur, numbered densely in
    // ascending order, so that ties go to the lowest variable.
    std::vector<int> variables;
    std::size_t occurrences = 0;
    for (const std::vector<int>& support : supports) {
        // The variables of one part are all neighbours of each other, so the first one taken would
        // have at least size - 1 neighbours and fail the width test below anyway; failing here
        // saves building the edges.
        if (support.size() > width_limit) return std::nullopt;
        occurrences += support.size();
        variables.insert(variables.end(), support.begin(), support.end());
    }
    std::sort(variables.begin(), variables.end());
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    // With 64 steps per occurrence, 10,000 occurrences give 640,000, so the floor of 1,048,576
    // applies.
    const std::size_t budget = std::max(least_work, work_per_occurrence * occurrences);
    std::size_t work = 0;

    const int top = variables.empty() ? 0 : variables.back() + 1;
    std::vector<int> vertex_of(static_cast<std::size_t>(top), -1);
    for (std::size_t k = 0; k < variables.size(); ++k) vertex_of[static_cast<std::size_t>(variables[k])] = static_cast<int>(k);

    std::vector<std::vector<int>> neighbours(variables.size());
    for (const std::vector<int>& support : supports) {
        // Charged before the pairs are stored, so a list too large for the budget is never built.
        work += support.size() * support.size();
        if (work > budget) return std::nullopt;
        for (int a : support)
            for (int b : support)
                if (a != b) neighbours[static_cast<std::size_t>(vertex_of[static_cast<std::size_t>(a)])].push_back(vertex_of[static_cast<std::size_t>(b)]);
    }
    // Sorted lists are what the merge below relies on, and without duplicates a list's size is the
    // vertex's degree.
    for (std::vector<int>& list : neighbours) {
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
    }

    // Fewest neighbours first; an entry whose count has changed since it
    // was queued is stale and skipped.
    using entry = std::pair<std::size_t, int>;
    std::priority_queue<entry, std::vector<entry>, std::greater<entry>> queue;
    for (std::size_t v = 0; v < neighbours.size(); ++v) queue.emplace(neighbours[v].size(), static_cast<int>(v));
    std::vector<bool> taken(variables.size(), false);
    std::vector<int> order;
    order.reserve(variables.size());
    std::vector<int> merged;
    while (!queue.empty()) {
        const auto [degree, v] = queue.top();
        queue.pop();
        const auto vertex = static_cast<std::size_t>(v);
        // A degree can return to an earlier value and make an old entry match again; taken keeps a
        // vertex from entering the order twice.
        if (taken[vertex] || degree != neighbours[vertex].size()) continue;
        if (degree >= width_limit) return std::nullopt;
        taken[vertex] = true;
        order.push_back(variables[vertex]);
        // Moved out because its owner is finished; the list stays sorted for the merges.
        const std::vector<int> around = std::move(neighbours[vertex]);
        neighbours[vertex].clear();
        // Each neighbour a loses v and gains the others around v.
        for (int a : around) {
            std::vector<int>& list = neighbours[static_cast<std::size_t>(a)];
            work += list.size() + around.size();
            merged.clear();
            auto x = list.begin();
            auto y = around.begin();
            // Merges two sorted lists, keeping shared entries once. With v = 2 and a = 5, {2, 7}
            // and {3, 5, 7} give {3, 7}.
            while (x != list.end() || y != around.end()) {
                int next;
                if (y == around.end() || (x != list.end() && *x < *y)) {
                    next = *x++;
                } else if (x == list.end() || *y < *x) {
                    next = *y++;
                } else {
                    next = *x++;
                    ++y;
                }
                if (next != v && next != a) merged.push_back(next);
            }
            // The swap leaves the old storage in merged for the next neighbour.
            list.swap(merged);
            queue.emplace(list.size(), a);
        }
        // Tested once per vertex taken, so work can overshoot the budget by one step's merges.
        if (work > budget) return std::nullopt;
    }
    return order;
}

} // namespace sat
