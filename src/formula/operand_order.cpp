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

std::vector<std::size_t> combination_order(const std::vector<bdd>& operands) {
    // The order is sorted as (rank, position) pairs rather than moving the
    // operands themselves: every copy of a bdd touches its reference count.
    // Small operands rank by their top level; large ones rank below every
    // level, so they follow in the order given.
    constexpr int large_rank = -1;
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(operands.size());
    for (std::size_t i = 0; i < operands.size(); ++i)
        order.emplace_back(is_small(operands[i]) ? top_level(operands[i]) : large_rank, i);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::size_t> positions;
    positions.reserve(order.size());
    for (const auto& ranked : order) positions.push_back(ranked.second);
    return positions;
}

bdd combine_operands(std::vector<bdd> operands, bdd (*make)(bdd, bdd)) {
    if (operands.size() == 1) return operands.front();
    const std::vector<std::size_t> order = combination_order(operands);

    // Each operand is released as soon as it is used, so the package may
    // reclaim its nodes while the rest are combined.
    bdd result = operands[order.front()];
    operands[order.front()] = bddfalse;
    for (std::size_t k = 1; k < order.size(); ++k) {
        bdd& f = operands[order[k]];
        result = make(result, f);
        f = bddfalse;
    }
    return result;
}

} // namespace sat
