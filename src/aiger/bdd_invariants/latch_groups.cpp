/*
 * Finds the small sets of latches that depend on no latch outside themselves. A walk back through
 * the gates gives the latches each next-state function reads directly; following those lists from
 * each latch gives its closure, unless that passes the bound. Closures that repeat or lie inside
 * another are dropped, and the rest become flag vectors.
 */
#include "aiger/bdd_invariants/latch_groups.h"

#include <algorithm>

namespace korvel::aiger {
namespace {

// Per latch: the latches its next-state function reads.
std::vector<std::vector<std::uint32_t>> latches_read(const model& circuit) {
    std::vector<std::vector<std::uint32_t>> read(circuit.latch_count());
    // Holds the last latch whose walk visited each variable, so the marks need no clearing between
    // latches; UINT32_MAX matches no latch index.
    std::vector<std::uint32_t> seen(circuit.max_variable() + 1, UINT32_MAX);
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) {
        std::vector<std::uint32_t> pending = {variable_of(circuit.latches[k].next)};
        while (!pending.empty()) {
            const std::uint32_t v = pending.back();
            pending.pop_back();
            if (v == 0 || seen[v] == k) continue;
            seen[v] = k;
            if (circuit.is_and(v)) {
                pending.push_back(variable_of(circuit.gate(v).rhs0));
                pending.push_back(variable_of(circuit.gate(v).rhs1));
            } else if (circuit.is_latch(v)) {
                // A latch ends the walk: what it reads in turn is left to the closure.
                read[k].push_back(v - circuit.latch_variable(0));
            }
        }
    }
    return read;
}

} // namespace

std::vector<std::vector<char>> closed_latch_groups(const model& circuit, std::uint32_t at_most) {
    const auto read = latches_read(circuit);
    // Each latch's closure, given up once it grows past the bound.
    std::vector<std::vector<std::uint32_t>> closures;
    for (std::uint32_t k = 0; k < circuit.latch_count(); ++k) {
        std::vector<char> in(circuit.latch_count(), 0);
        std::vector<std::uint32_t> members = {k}, pending = {k};
        in[k] = 1;
        while (!pending.empty() && members.size() <= at_most) {
            const std::uint32_t j = pending.back();
            pending.pop_back();
            for (std::uint32_t r : read[j])
                if (!in[r]) {
                    in[r] = 1;
                    members.push_back(r);
                    pending.push_back(r);
                }
        }
        // The inner loop can pass the bound and leave nothing pending, so the size decides here.
        // With at_most 1 and latch 0 reading latch 1, the closure {0, 1} is dropped, while {1}
        // stays if latch 1 reads no other latch.
        if (members.size() > at_most) continue;
        // Sorted members let equal closures compare equal, and std::includes below needs them in
        // order.
        std::sort(members.begin(), members.end());
        closures.push_back(std::move(members));
    }
    std::sort(closures.begin(), closures.end());
    closures.erase(std::unique(closures.begin(), closures.end()), closures.end());
    // Largest first, so that a closure inside a larger one is seen after
    // it.
    std::stable_sort(closures.begin(), closures.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<std::vector<std::uint32_t>> maximal;
    for (const auto& c : closures) {
        const bool inside = std::any_of(maximal.begin(), maximal.end(), [&](const auto& m) {
            return std::includes(m.begin(), m.end(), c.begin(), c.end());
        });
        if (!inside) maximal.push_back(c);
    }
    // Smallest first, then by their latches.
    std::sort(maximal.begin(), maximal.end(),
              [](const auto& a, const auto& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    std::vector<std::vector<char>> groups;
    for (const auto& m : maximal) {
        std::vector<char> kept(circuit.latch_count(), 0);
        for (std::uint32_t k : m) kept[k] = 1;
        groups.push_back(std::move(kept));
    }
    return groups;
}

} // namespace korvel::aiger
