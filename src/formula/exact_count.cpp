#include "formula/exact_count.h"

#include <unordered_map>

#include "formula/variable_map.h"

namespace sat {

big_count power_of_two(int k) {
    big_count result = 1;
    if (k > 0) result <<= k;
    return result;
}

namespace {

// Counts per node over the levels below the node's own level, as in the
// package's satcount, but in arbitrary precision and memoised on node ids.
// Raw node ids are safe here: counting creates no nodes, so no garbage
// collection can run meanwhile.
class satcount_walker {
public:
    explicit satcount_walker(int node_estimate) : levels_(bdd_varnum()) {
        memo_.reserve(static_cast<std::size_t>(node_estimate) + 2);
        memo_.emplace(0, 0);  // the false terminal
        memo_.emplace(1, 1);  // the true terminal
    }

    big_count count(int root) {
        if (root == 0) return 0;
        return below(root) << level(root);
    }

private:
    int level(int node) const {
        return node < 2 ? levels_ : bdd_var2level(bdd_var(node));
    }

    // Assignments of the levels from level(node) + 1 downwards that lead to
    // the true terminal. References into the memo stay valid while it grows.
    const big_count& below(int node) {
        auto found = memo_.find(node);
        if (found != memo_.end()) return found->second;

        const int own = level(node);
        const int low = bdd_low(node), high = bdd_high(node);
        big_count sum = below(low) << (level(low) - own - 1);
        sum += below(high) << (level(high) - own - 1);
        return memo_.emplace(node, std::move(sum)).first->second;
    }

    int levels_;
    std::unordered_map<int, big_count> memo_;
};

} // namespace

big_count exact_satcount(const bdd& f) {
    satcount_walker walker(bdd_nodecount(f));
    return walker.count(f.id());
}

assignment_count count_assignments(const bdd& f, const variable_map& vars) {
    const int unnamed = bdd_varnum() - static_cast<int>(vars.size());
    return assignment_count(exact_satcount(f), power_of_two(unnamed));
}

} // namespace sat
