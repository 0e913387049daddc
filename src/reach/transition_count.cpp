#include "reach/transition_count.h"

#include <cstddef>

#include "formula/model_count.h"
#include "formula/operand_order.h"
#include "formula/variable_support.h"

namespace sat {

namespace {

bool determines(const bdd& part, int variable) {
    return (bdd_restrict(part, bdd_ithvar(variable)) & bdd_restrict(part, bdd_nithvar(variable))) == bddfalse;
}

class part_table {
public:
    explicit part_table(std::vector<bdd> parts) : parts_(std::move(parts)) {
        for (std::size_t i = 0; i < parts_.size(); ++i) note(i, +1);
    }

    // Quantifies variable out of the one part that mentions it, if that
    // part determines it.
    bool remove(int variable) {
        const std::size_t v = static_cast<std::size_t>(variable);
        if (v >= mentions_.size() || mentions_[v] != 1) return false;
        std::size_t owner = 0;
        while (!supports_[owner][v]) ++owner;
        if (!determines(parts_[owner], variable)) return false;
        note(owner, -1);
        parts_[owner] = bdd_exist(parts_[owner], bdd_ithvar(variable));
        note(owner, +1);
        return true;
    }

    bdd conjunction() const {
        std::vector<bdd> left;
        for (const bdd& part : parts_)
            if (part != bddtrue) left.push_back(part);
        return left.empty() ? bddtrue : combine_operands(std::move(left), &bdd_apply_and);
    }

private:
    static bdd bdd_apply_and(bdd a, bdd b) { return a & b; }

    void note(std::size_t part, int change) {
        if (change > 0) {
            if (supports_.size() <= part) supports_.resize(part + 1);
            supports_[part] = variables_tested(parts_[part]);
        }
        const std::vector<bool>& support = supports_[part];
        if (mentions_.size() < support.size()) mentions_.resize(support.size(), 0);
        for (std::size_t v = 0; v < support.size(); ++v)
            if (support[v]) mentions_[v] += change;
    }

    std::vector<bdd> parts_;
    std::vector<std::vector<bool>> supports_;
    std::vector<int> mentions_;
};

// The map without the names whose variables were quantified out.
variable_map without(const variable_map& vars, const std::vector<bool>& removed) {
    variable_map kept;
    for (const auto& [name, number] : vars)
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
