#include "formula/operand_order.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace sat {

namespace {

// Operands of at most this many nodes count as small: clauses and cubes of
// up to this many literals.
constexpr std::size_t small_node_limit = 16;

// Whether f has at most limit inner nodes; looks at no more than limit + 1.
bool is_small(const bdd& f, std::size_t limit) {
    std::vector<int> seen;
    std::vector<int> todo{f.id()};
    while (!todo.empty()) {
        const int node = todo.back();
        todo.pop_back();
        if (node < 2 || std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
        if (seen.size() == limit) return false;
        seen.push_back(node);
        todo.push_back(bdd_low(node));
        todo.push_back(bdd_high(node));
    }
    return true;
}

// Constants sit below every variable.
int top_level(const bdd& f) { return f.id() < 2 ? bdd_varnum() : bdd_var2level(bdd_var(f)); }

} // namespace

bdd combine_operands(std::vector<bdd> operands, bdd (*make)(bdd, bdd)) {
    if (operands.size() == 1) return operands.front();

    std::vector<std::pair<int, bdd>> small;
    std::vector<bdd> large;
    for (bdd& f : operands) {
        if (is_small(f, small_node_limit))
            small.emplace_back(top_level(f), f);
        else
            large.push_back(f);
    }
    operands.clear();
    // Stable, so that operands with the same top variable keep their order.
    std::stable_sort(small.begin(), small.end(),
                     [](const std::pair<int, bdd>& a, const std::pair<int, bdd>& b) { return a.first > b.first; });

    // Each operand is released as soon as it is used, so the package may
    // reclaim its nodes while the rest are combined.
    bdd result;
    bool first = true;
    const auto add = [&](bdd& f) {
        result = first ? f : make(result, f);
        first = false;
        f = bddfalse;
    };
    for (auto& entry : small) add(entry.second);
    for (bdd& f : large) add(f);
    return result;
}

} // namespace sat
