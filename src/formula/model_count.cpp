#include "formula/model_count.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "formula/count_text.h"

namespace sat {

counted_levels::counted_levels(const variable_map& vars) {
    std::vector<char> counted(static_cast<std::size_t>(bdd_varnum()), 0);
    add(vars, counted);
    finish(counted);
}

counted_levels::counted_levels(const variable_map& first, const variable_map& second) {
    std::vector<char> counted(static_cast<std::size_t>(bdd_varnum()), 0);
    add(first, counted);
    add(second, counted);
    finish(counted);
}

void counted_levels::add(const variable_map& vars, std::vector<char>& counted) const {
    for (const int number : vars.numbers()) counted[static_cast<std::size_t>(bdd_var2level(number))] = 1;
}

void counted_levels::finish(const std::vector<char>& counted) {
    before_.assign(counted.size() + 1, 0);
    for (std::size_t level = 0; level < counted.size(); ++level)
        before_[level + 1] = before_[level] + (counted[level] ? 1 : 0);
    counted_ = before_.back();
}

namespace {

using word = std::uint64_t;

// A whole number in the pool: length words from offset, least significant
// first, no leading zero word; zero has length 0.
struct number {
    std::uint32_t offset;
    std::uint32_t length;
};

// Adds source * 2^shift to sum, which has room for the result.
void add_shifted(std::vector<word>& sum, const word* source, std::size_t length, unsigned shift) {
    const std::size_t skip = shift / 64;
    const unsigned bits = shift % 64;
    word carry = 0, previous = 0;
    std::size_t at = skip;
    for (std::size_t i = 0; i <= length; ++i, ++at) {
        const word current = i < length ? source[i] : 0;
        const word shifted = bits == 0 ? current : (current << bits) | (previous >> (64 - bits));
        previous = current;
        const word before = sum[at];
        sum[at] = before + shifted + carry;
        carry = (sum[at] < before || (carry && sum[at] == before)) ? 1 : 0;
    }
    for (; carry; ++at) carry = ++sum[at] == 0 ? 1 : 0;
}

// Node numbers map to their counts through a sparse set: slot[node]
// indexes seen when the entry there names the node, so nothing is cleared
// between walks.
struct node_memo {
    struct seen_node {
        int node;
        number value;
    };
    std::vector<std::uint32_t> slot;
    std::vector<seen_node> seen;
    std::vector<word> pool;
    std::vector<word> sum;

    const seen_node* find(int node) const {
        const std::uint32_t at = slot[static_cast<std::size_t>(node)];
        return at < seen.size() && seen[at].node == node ? &seen[at] : nullptr;
    }

    // The terminals: false is zero, true is one.
    number terminal(int node) const { return {0, node == 0 ? 0u : 1u}; }

    void start(std::size_t table) {
        if (slot.size() < table) slot.resize(table, 0);
        seen.clear();
        pool.assign(1, 1);
    }

    // a * 2^shift_a + b * 2^shift_b, appended to the pool.
    number add(number a, unsigned shift_a, number b, unsigned shift_b) {
        // The common case: one word each, and no bit lost.
        if (a.length <= 1 && b.length <= 1 && shift_a < 64 && shift_b < 64) {
            const word x = a.length ? pool[a.offset] : 0, y = b.length ? pool[b.offset] : 0;
            const word xs = x << shift_a, ys = y << shift_b;
            word total;
            if ((xs >> shift_a) == x && (ys >> shift_b) == y && !__builtin_add_overflow(xs, ys, &total))
                return append_word(total);
        }
        const std::size_t room = std::max(a.length + shift_a / 64, b.length + shift_b / 64) + 2;
        sum.assign(room, 0);
        add_shifted(sum, pool.data() + a.offset, a.length, shift_a);
        add_shifted(sum, pool.data() + b.offset, b.length, shift_b);
        while (!sum.empty() && sum.back() == 0) sum.pop_back();
        const number result{static_cast<std::uint32_t>(pool.size()), static_cast<std::uint32_t>(sum.size())};
        pool.insert(pool.end(), sum.begin(), sum.end());
        return result;
    }

    number append_word(word value) {
        if (value == 0) return {0, 0};
        pool.push_back(value);
        return {static_cast<std::uint32_t>(pool.size() - 1), 1};
    }

    void remember(int node, number value) {
        slot[static_cast<std::size_t>(node)] = static_cast<std::uint32_t>(seen.size());
        seen.push_back({node, value});
    }

    // value * 2^shift, in sum.
    void shift_into_sum(number value, unsigned shift) {
        sum.assign(value.length + shift / 64 + 2, 0);
        add_shifted(sum, pool.data() + value.offset, value.length, shift);
        while (!sum.empty() && sum.back() == 0) sum.pop_back();
    }
};

node_memo& shared_memo() {
    static node_memo memo;
    return memo;
}

// Decimal digits of a whole number given as words, least significant first.
std::string decimal(const std::vector<word>& words) {
    if (words.empty()) return "0";
    if (words.size() == 1) {
        char digits[24];
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, words[0]).ptr);
    }
    big_count value;
    boost::multiprecision::import_bits(value, words.begin(), words.end(), 64, false);
    return value.str();
}

} // namespace

model_counter::model_counter(counted_levels levels) : levels_(std::move(levels)) {}

int model_counter::level_of(int node) const {
    return node < 2 ? levels_.levels() : bdd_var2level(bdd_var(node));
}

// Models of the counted variables from the node's level down, as the index
// of the node's entry in the memo. Raw node numbers are safe here: counting
// makes no nodes, so no garbage collection can run meanwhile.
std::uint32_t model_counter::below(int node) {
    node_memo& memo = shared_memo();
    if (const auto* seen = memo.find(node)) return static_cast<std::uint32_t>(seen - memo.seen.data());

    const int own = level_of(node);
    if (!levels_.counts_level(own)) whole_ = false;
    const int after = levels_.counted_before(own + 1);
    const int low = bdd_low(node), high = bdd_high(node);
    const number low_count = low < 2 ? memo.terminal(low) : memo.seen[below(low)].value;
    const number high_count = high < 2 ? memo.terminal(high) : memo.seen[below(high)].value;
    const number sum = memo.add(low_count, static_cast<unsigned>(levels_.counted_before(level_of(low)) - after),
                                high_count, static_cast<unsigned>(levels_.counted_before(level_of(high)) - after));
    memo.remember(node, sum);
    return static_cast<std::uint32_t>(memo.seen.size() - 1);
}

// Leaves the count of f in the memo's sum.
model_counter::walk_result model_counter::walk(const bdd& f) {
    // Levels are laid out once per run; a package resized since then is
    // counted the slow way.
    if (levels_.levels() != bdd_varnum()) return {bdd_nodecount(f), false};
    node_memo& memo = shared_memo();
    memo.start(static_cast<std::size_t>(bdd_getallocnum()));
    whole_ = true;
    const int root = f.id();
    const number count = root < 2 ? memo.terminal(root) : memo.seen[below(root)].value;
    memo.shift_into_sum(count, static_cast<unsigned>(levels_.counted_before(level_of(root))));
    return {static_cast<int>(memo.seen.size()), whole_};
}

assignment_count model_counter::rational_count(const bdd& f) const {
    return assignment_count(exact_satcount(f), power_of_two(bdd_varnum() - levels_.count()));
}

set_size model_counter::measure(const bdd& f) {
    const walk_result result = walk(f);
    if (result.whole) return {result.nodes, decimal(shared_memo().sum)};
    return {result.nodes, count_to_text(rational_count(f))};
}

bool model_counter::more_than_one(const bdd& f) {
    if (!walk(f).whole) return rational_count(f) > 1;
    const std::vector<word>& count = shared_memo().sum;
    return count.size() > 1 || (count.size() == 1 && count[0] > 1);
}

} // namespace sat
