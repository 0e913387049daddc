#include "cnf/circuit_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>
#include <utility>

namespace korvel::cnf {

namespace {

// Two-literal clauses, to look up (not g or li) in constant time.
class binary_clauses {
public:
    explicit binary_clauses(const cnf_formula& formula) {
        for (std::size_t k = 0; k < formula.clause_count(); ++k) {
            const auto literals = formula.literals(k);
            if (literals.size() == 2) pairs_.insert(key(literals.begin()[0], literals.begin()[1]));
        }
    }
    bool contains(int a, int b) const { return pairs_.count(key(a, b)) > 0; }

private:
    static std::uint64_t key(int a, int b) {
        if (a > b) std::swap(a, b);
        return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
    }
    std::unordered_set<std::uint64_t> pairs_;
};

} // namespace

std::vector<gate> gate_definitions(const cnf_formula& formula) {
    const binary_clauses binaries(formula);
    std::vector<char> defined(static_cast<std::size_t>(formula.declared().variables) + 1, 0);
    std::vector<gate> gates;
    for (std::size_t k = 0; k < formula.clause_count(); ++k) {
        const auto literals = formula.literals(k);
        if (literals.size() < 3) continue;
        // The output is the highest-numbered variable, alone at that number.
        const int* top = literals.begin();
        for (const int* l = literals.begin(); l != literals.end(); ++l)
            if (std::abs(*l) > std::abs(*top)) top = l;
        const int g = *top;
        bool is_definition = !defined[static_cast<std::size_t>(std::abs(g))];
        for (const int* l = literals.begin(); is_definition && l != literals.end(); ++l)
            if (l != top) is_definition = std::abs(*l) != std::abs(g) && binaries.contains(-g, -*l);
        if (!is_definition) continue;
        gate found{std::abs(g), {}};
        for (const int* l = literals.begin(); l != literals.end(); ++l)
            if (l != top) found.inputs.push_back(std::abs(*l));
        defined[static_cast<std::size_t>(found.output)] = 1;
        gates.push_back(std::move(found));
    }
    return gates;
}

std::optional<std::vector<int>> circuit_order(const cnf_formula& formula) {
    const auto variables = static_cast<std::size_t>(formula.declared().variables);
    // Every gate needs a clause of three literals or more: without enough
    // of them the two-literal clauses need not be looked up at all.
    std::size_t wide_clauses = 0;
    for (std::size_t k = 0; k < formula.clause_count(); ++k) wide_clauses += formula.literals(k).size() >= 3;
    if (variables == 0 || wide_clauses * 2 < variables) return std::nullopt;
    const std::vector<gate> gates = gate_definitions(formula);
    if (gates.size() * 2 < variables) return std::nullopt;

    // gate_of[v]: the gate defining v, if any (its index + 1; 0 for none).
    std::vector<std::size_t> gate_of(variables + 1, 0);
    std::vector<char> read(variables + 1, 0);
    for (std::size_t i = 0; i < gates.size(); ++i) {
        gate_of[static_cast<std::size_t>(gates[i].output)] = i + 1;
        for (const int input : gates[i].inputs) read[static_cast<std::size_t>(input)] = 1;
    }
    // Fan-in tree sizes, shared sub-circuits counted once per use: inputs
    // are numbered below their gate, so one pass in number order does.
    std::vector<double> tree(variables + 1, 1.0);
    for (std::size_t v = 1; v <= variables; ++v)
        if (gate_of[v])
            for (const int input : gates[gate_of[v] - 1].inputs) tree[v] += tree[static_cast<std::size_t>(input)];

    std::vector<int> order;
    order.reserve(variables);
    std::vector<char> placed(variables + 1, 0);
    // Depth-first without recursion: circuits can be thousands of gates deep.
    struct frame {
        int variable;
        std::vector<int> pending;  // inputs still to visit, next at the back
    };
    std::vector<frame> stack;
    const auto enter = [&](int v) {
        placed[static_cast<std::size_t>(v)] = 1;
        frame f{v, {}};
        if (const std::size_t g = gate_of[static_cast<std::size_t>(v)]) {
            f.pending = gates[g - 1].inputs;
            // Visited larger tree first, ties lower number first: sorted
            // the other way round, since the next is taken from the back.
            std::sort(f.pending.begin(), f.pending.end(), [&](int a, int b) {
                const double ta = tree[static_cast<std::size_t>(a)], tb = tree[static_cast<std::size_t>(b)];
                return ta != tb ? ta < tb : a > b;
            });
        }
        stack.push_back(std::move(f));
    };
    const auto walk_from = [&](int root) {
        enter(root);
        while (!stack.empty()) {
            frame& top = stack.back();
            if (top.pending.empty()) {
                order.push_back(top.variable);
                stack.pop_back();
                continue;
            }
            const int next = top.pending.back();
            top.pending.pop_back();
            if (!placed[static_cast<std::size_t>(next)]) enter(next);
        }
    };
    for (std::size_t v = 1; v <= variables; ++v)
        if (gate_of[v] && !read[v] && !placed[v]) walk_from(static_cast<int>(v));
    for (std::size_t v = 1; v <= variables; ++v)
        if (!placed[v]) {
            placed[v] = 1;
            order.push_back(static_cast<int>(v));
        }
    return order;
}

} // namespace korvel::cnf
