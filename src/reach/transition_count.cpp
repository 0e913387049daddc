/*
 * Counts the transitions of a relation in several parts by shrinking the parts first: variables
 * that a single part fixes are quantified out, and only what is left is conjoined and counted.
 * part_table keeps track of which parts test which variable; transition_count_text drives it and
 * drops the removed variables from the maps, since each would otherwise double the count.
 */
#include "reach/transition_count.h"

#include <cstddef>

#include "formula/bdd_builder.h"
#include "formula/model_count.h"
#include "formula/operand_order.h"
#include "formula/variable_support.h"

namespace sat {

namespace {

// For x iff y the restrictions are y and not y, which share nothing, so x is determined; for x or
// y they are true and y, which overlap, so it is not.
bool determines(const bdd& part, int variable) {
    return (bdd_restrict(part, bdd_ithvar(variable)) & bdd_restrict(part, bdd_nithvar(variable))) == bddfalse;
}

// For each variable, mentions_ holds how many parts test it and owner_sum_ the sum of their
// indices: if parts 2 and 5 test it, these are 2 and 7.
class part_table {
public:
    explicit part_table(std::vector<bdd> parts)
        : parts_(std::move(parts)),
          supports_(parts_.size()),
          mentions_(static_cast<std::size_t>(bdd_varnum()), 0),
          owner_sum_(mentions_.size(), 0) {
        for (std::size_t i = 0; i < parts_.size(); ++i) note(i, +1);
    }

    // Quantifies variable out of the one part that mentions it, if that
    // part determines it.
    bool remove(int variable) {
        const std::size_t v = static_cast<std::size_t>(variable);
        if (mentions_[v] != 1) return false;
        // With one part left that mentions it, the sum is that part.
        const std::size_t owner = owner_sum_[v];
        if (!determines(parts_[owner], variable)) return false;
        // The old support must be withdrawn before the part changes and read afresh afterwards:
        // quantifying x out of x iff y makes y vanish too.
        note(owner, -1);
        parts_[owner] = bdd_exist(parts_[owner], bdd_ithvar(variable));
        note(owner, +1);
        return true;
    }

    bdd conjunction() const {
        std::vector<bdd> left;
        for (const bdd& part : parts_)
            if (part != bddtrue) left.push_back(part);
        return left.empty() ? bddtrue : combine_operands(std::move(left), &bdd_builder::make_and);
    }

private:
    // Negating an unsigned index wraps, and adding it wraps back, so the sum stays exact: 7 less 5
    // leaves 2.
    void note(std::size_t part, int change) {
        if (change > 0) supports_[part] = variables_tested_list(parts_[part]);
        for (int v : supports_[part]) {
            mentions_[static_cast<std::size_t>(v)] += change;
            owner_sum_[static_cast<std::size_t>(v)] += change > 0 ? part : -part;
        }
    }

    std::vector<bdd> parts_;
    std::vector<std::vector<int>> supports_;
    std::vector<int> mentions_;
    std::vector<std::size_t> owner_sum_;
};

// The map without the names whose variables were quantified out.
variable_map without(const variable_map& vars, const std::vector<bool>& removed) {
    variable_map kept;
    for (const auto& [number, name] : vars.by_index())
        if (!removed[static_cast<std::size_t>(number)]) kept.add(name, number);
    return kept;
}

} // namespace

std::string transition_count_text(std::vector<bdd> parts, const variable_map& variables0,
                                  const variable_map& variables1) {
    if (parts.size() == 1)
        return model_counter(counted_levels(variables0, variables1)).count_text(parts.front());

    part_table table(std::move(parts));
    std::vector<bool> removed(static_cast<std::size_t>(bdd_varnum()), false);
    // With parts x1 iff x0 and y1 iff y0, both next-state variables go, both parts become true,
    // and the count over x0 and y0 is 4.
    for (int next : variables1.numbers())
        if (table.remove(next)) removed[static_cast<std::size_t>(next)] = true;
    // Each removal may leave another variable in one part only.
    for (bool again = true; again;) {
        again = false;
        for (int current : variables0.numbers())
            if (!removed[static_cast<std::size_t>(current)] && table.remove(current))
                removed[static_cast<std::size_t>(current)] = again = true;
    }
    return model_counter(counted_levels(without(variables0, removed), without(variables1, removed)))
        .count_text(table.conjunction());
}

} // namespace sat
