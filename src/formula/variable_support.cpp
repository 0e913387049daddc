/*
 * Finds a BDD's variables either from the package's node count per variable or by walking the
 * nodes reachable from the root. A constant has none.
 */
#include "formula/variable_support.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_set>

namespace sat {

std::vector<bool> variables_tested(const bdd& f) {
    // The package allocates the profile with malloc and leaves it to the caller to free.
    const std::unique_ptr<int, decltype(&std::free)> nodes(bdd_varprofile(f), &std::free);
    if (!nodes) throw std::bad_alloc();
    std::vector<bool> tested(static_cast<std::size_t>(bdd_varnum()));
    for (std::size_t var = 0; var < tested.size(); ++var) tested[var] = nodes.get()[var] > 0;
    return tested;
}

std::vector<int> variables_tested_list(const bdd& f) {
    std::vector<int> tested;
    std::unordered_set<int> seen;
    std::vector<int> todo{f.id()};
    while (!todo.empty()) {
        const int node = todo.back();
        todo.pop_back();
        // Ids 0 and 1 are the constants. Expanding a shared node once keeps the walk linear in the
        // nodes instead of the paths.
        if (node < 2 || !seen.insert(node).second) continue;
        tested.push_back(bdd_var(node));
        todo.push_back(bdd_low(node));
        todo.push_back(bdd_high(node));
    }
    std::sort(tested.begin(), tested.end());
    tested.erase(std::unique(tested.begin(), tested.end()), tested.end());
    return tested;
}

} // namespace sat
