#include "formula/operand_order.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace sat {

namespace {

// Operands of at most this many nodes count as small: clauses and cubes of
// up to this many literals.
constexpr std::size_t small_node_limit = 16;

// Whether f has at most small_node_limit inner nodes; looks at no more than
// one node beyond. Fixed arrays: it runs for every operand of a file, and
// growing two vectors each time was most of its cost.
bool is_small(const bdd& f) {
    std::array<int, small_node_limit> seen;
    std::size_t seen_count = 0;
    // Every node seen pushes two, on top of the root.
    std::array<int, 2 * small_node_limit + 1> todo;
    std::size_t todo_count = 0;
    todo[todo_count++] = f.id();
    while (todo_count > 0) {
        const int node = todo[--todo_count];
        if (node < 2 || std::find(seen.begin(), seen.begin() + seen_count, node) != seen.begin() + seen_count)
            continue;
        if (seen_count == small_node_limit) return false;
        seen[seen_count++] = node;
        todo[todo_count++] = bdd_low(node);
        todo[todo_count++] = bdd_high(node);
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
        if (is_small(f))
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
