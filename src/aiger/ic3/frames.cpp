/*
 * Keeps the learned cubes by level and answers questions about them by comparing literals alone,
 * with no solver. Adding a cube clears out those it makes redundant, and promotion moves one cube
 * up a level without checking that it holds there, which the caller must have established.
 */
#include "aiger/ic3/frames.h"

#include <algorithm>

namespace korvel::aiger {

void frames::add(const cube& c, std::uint32_t level) {
    for (std::uint32_t j = 1; j <= level; ++j) {
        std::vector<cube>& stored = levels_[j];
        stored.erase(std::remove_if(stored.begin(), stored.end(), [&](const cube& d) { return subsumes(c, d); }),
                     stored.end());
    }
    levels_[level].push_back(c);
}

void frames::promote(std::uint32_t level, std::size_t k) {
    std::vector<cube>& from = levels_[level];
    cube c = std::move(from[k]);
    // Filling the gap with the last cube avoids shifting the rest, but changes the order: a caller
    // that iterates must look at index k again.
    from[k] = std::move(from.back());
    from.pop_back();
    levels_[level + 1].push_back(std::move(c));
}

// False means that no single clause covers the cube; several together may still exclude it.
bool frames::excludes(const cube& c, std::uint32_t level) const {
    for (const cube& d : always_)
        if (subsumes(d, c)) return true;
    for (std::uint32_t j = level; j <= top(); ++j)
        for (const cube& d : levels_[j])
            if (subsumes(d, c)) return true;
    return false;
}

std::uint32_t frames::equal_levels() const {
    for (std::uint32_t k = 1; k < top(); ++k)
        if (levels_[k].empty()) return k;
    return 0;
}

std::vector<cube> frames::invariant_above(std::uint32_t k) const {
    std::vector<cube> clauses = always_;
    for (std::uint32_t j = k + 1; j <= top(); ++j) clauses.insert(clauses.end(), levels_[j].begin(), levels_[j].end());
    return clauses;
}

std::size_t frames::clauses() const {
    std::size_t n = always_.size();
    for (const auto& level : levels_) n += level.size();
    return n;
}

} // namespace korvel::aiger
