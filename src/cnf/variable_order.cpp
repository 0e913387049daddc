#include "cnf/variable_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace korvel::cnf {

namespace {

// The iteration stops once this many rounds in a row found no shorter span,
// or after max_rounds; on very large formulas after about round_budget
// visits of literals and variables in all, but never before min_rounds.
constexpr int patience = 4;
constexpr int min_rounds = 8;
constexpr int max_rounds = 100;
constexpr double round_budget = 5e7;

// The clauses as lists of distinct variables counted from 0, leaving out
// those with fewer than two: they pull no variables together.
struct hypergraph {
    std::vector<int> members;
    std::vector<std::size_t> starts{0};
    std::size_t edges() const { return starts.size() - 1; }
};

hypergraph clause_edges(const cnf_formula& formula) {
    hypergraph graph;
    std::vector<int> seen(static_cast<std::size_t>(formula.declared().variables), -1);
    for (std::size_t k = 0; k < formula.clause_count(); ++k) {
        const std::size_t start = graph.members.size();
        for (const int literal : formula.literals(k)) {
            const int var = std::abs(literal) - 1;
            if (seen[static_cast<std::size_t>(var)] == static_cast<int>(k)) continue;
            seen[static_cast<std::size_t>(var)] = static_cast<int>(k);
            graph.members.push_back(var);
        }
        if (graph.members.size() - start < 2)
            graph.members.resize(start);
        else
            graph.starts.push_back(graph.members.size());
    }
    return graph;
}

// Sum over the clauses of their last position minus their first.
double total_span(const hypergraph& graph, const std::vector<int>& position) {
    double span = 0;
    for (std::size_t e = 0; e < graph.edges(); ++e) {
        int low = position[static_cast<std::size_t>(graph.members[graph.starts[e]])];
        int high = low;
        for (std::size_t i = graph.starts[e] + 1; i < graph.starts[e + 1]; ++i) {
            const int at = position[static_cast<std::size_t>(graph.members[i])];
            low = std::min(low, at);
            high = std::max(high, at);
        }
        span += high - low;
    }
    return span;
}

} // namespace

std::vector<int> file_order(const cnf_formula& formula) {
    std::vector<int> order(static_cast<std::size_t>(formula.declared().variables));
    std::iota(order.begin(), order.end(), 1);
    return order;
}

namespace {

// Ranks from a breadth-first walk over the clauses: from a variable in the
// fewest clauses, every variable that shares a clause with one already
// ranked, in turn; then the next group the same way. A chain or a ring of
// clauses comes out laid along its length, which the iteration below,
// started from the file's numbering, may not find.
std::vector<int> breadth_first_ranks(const hypergraph& graph, const std::vector<int>& degree) {
    const std::size_t variables = degree.size();
    std::vector<std::size_t> first(variables + 1, 0);
    for (const int var : graph.members) ++first[static_cast<std::size_t>(var) + 1];
    std::partial_sum(first.begin(), first.end(), first.begin());
    std::vector<std::size_t> incident(graph.members.size());
    std::vector<std::size_t> fill(first.begin(), first.end() - 1);
    for (std::size_t e = 0; e < graph.edges(); ++e)
        for (std::size_t i = graph.starts[e]; i < graph.starts[e + 1]; ++i)
            incident[fill[static_cast<std::size_t>(graph.members[i])]++] = e;

    std::vector<int> by_degree(variables);
    std::iota(by_degree.begin(), by_degree.end(), 0);
    std::stable_sort(by_degree.begin(), by_degree.end(), [&](int a, int b) {
        return degree[static_cast<std::size_t>(a)] < degree[static_cast<std::size_t>(b)];
    });
    std::vector<int> rank(variables, -1);
    std::vector<char> edge_done(graph.edges(), 0);
    std::vector<int> queue;
    queue.reserve(variables);
    for (const int root : by_degree) {
        if (rank[static_cast<std::size_t>(root)] >= 0) continue;
        std::size_t head = queue.size();
        rank[static_cast<std::size_t>(root)] = static_cast<int>(queue.size());
        queue.push_back(root);
        for (; head < queue.size(); ++head) {
            const auto v = static_cast<std::size_t>(queue[head]);
            for (std::size_t j = first[v]; j < first[v + 1]; ++j) {
                const std::size_t e = incident[j];
                if (edge_done[e]) continue;
                edge_done[e] = 1;
                for (std::size_t i = graph.starts[e]; i < graph.starts[e + 1]; ++i) {
                    const auto w = static_cast<std::size_t>(graph.members[i]);
                    if (rank[w] >= 0) continue;
                    rank[w] = static_cast<int>(queue.size());
                    queue.push_back(graph.members[i]);
                }
            }
        }
    }
    return rank;
}

struct ranked_order {
    std::vector<int> position;
    double span;
};

ranked_order centre_of_gravity(const hypergraph& graph, const std::vector<int>& degree, std::vector<int> position) {
    const std::size_t variables = degree.size();
    const double work = static_cast<double>(graph.members.size() + variables) + 1;
    const int rounds = std::clamp(static_cast<int>(round_budget / work), min_rounds, max_rounds);

    ranked_order best{position, total_span(graph, position)};
    std::vector<double> pull(variables);
    std::vector<int> ranked(variables);
    for (int round = 0, stale = 0; round < rounds && stale < patience; ++round) {
        std::fill(pull.begin(), pull.end(), 0.0);
        for (std::size_t e = 0; e < graph.edges(); ++e) {
            double centre = 0;
            for (std::size_t i = graph.starts[e]; i < graph.starts[e + 1]; ++i)
                centre += position[static_cast<std::size_t>(graph.members[i])];
            centre /= static_cast<double>(graph.starts[e + 1] - graph.starts[e]);
            for (std::size_t i = graph.starts[e]; i < graph.starts[e + 1]; ++i)
                pull[static_cast<std::size_t>(graph.members[i])] += centre;
        }
        for (std::size_t v = 0; v < variables; ++v)
            pull[v] = degree[v] > 0 ? pull[v] / degree[v] : position[v];
        std::iota(ranked.begin(), ranked.end(), 0);
        // Ties keep the ranks they had, so the order cannot cycle among them.
        std::sort(ranked.begin(), ranked.end(), [&](int a, int b) {
            const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
            return pull[ua] != pull[ub] ? pull[ua] < pull[ub] : position[ua] < position[ub];
        });
        for (std::size_t r = 0; r < variables; ++r) position[static_cast<std::size_t>(ranked[r])] = static_cast<int>(r);

        const double span = total_span(graph, position);
        if (span < best.span) {
            best = {position, span};
            stale = 0;
        } else {
            ++stale;
        }
    }
    return best;
}

} // namespace

std::vector<int> centre_of_gravity_order(const cnf_formula& formula) {
    const auto variables = static_cast<std::size_t>(formula.declared().variables);
    const hypergraph graph = clause_edges(formula);
    std::vector<int> degree(variables, 0);
    for (const int var : graph.members) ++degree[static_cast<std::size_t>(var)];

    // Two starts, the file's numbering and a breadth-first walk; the one
    // that ends with the shorter span wins, the file's on a tie.
    std::vector<int> numbered(variables);
    std::iota(numbered.begin(), numbered.end(), 0);
    ranked_order best = centre_of_gravity(graph, degree, numbered);
    ranked_order walked = centre_of_gravity(graph, degree, breadth_first_ranks(graph, degree));
    if (walked.span < best.span) best = std::move(walked);

    std::vector<int> order(variables);
    for (std::size_t v = 0; v < variables; ++v)
        order[static_cast<std::size_t>(best.position[v])] = static_cast<int>(v) + 1;
    return order;
}

} // namespace korvel::cnf
