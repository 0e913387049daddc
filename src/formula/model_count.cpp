#include "formula/model_count.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "formula/count_text.h"
#include "formula/exact_count.h"
#include "package/fixpoint_steps.h"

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
using double_word = unsigned __int128;

// A whole number in the pool: length words from offset, least significant
// first, no leading zero word; zero has length 0. The pool holds a count for
// every node walked, and those of a wide diagram take words in proportion
// to its width (100,000 variables: some 80 million words), so offsets are
// not held to 32 bits.
struct number {
    std::size_t offset;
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

// value * 2^shift when that fits in two words.
bool shift_fits(double_word value, unsigned shift, double_word& shifted) {
    shifted = shift < 128 ? value << shift : 0;
    return shift < 128 ? (shifted >> shift) == value : value == 0;
}

// Where a node's entry is in the seen list of the counter that saw it last.
// One table for all counters, as large as the highest node number seen (a
// fresh node table hands out low numbers first): an entry is only
// taken when the list it points into names the node there, so a counter
// that finds a slot written by another just counts the node again.
std::vector<std::uint32_t>& shared_slots() {
    static std::vector<std::uint32_t> slots;
    return slots;
}

// Counts of nodes. Node numbers map to their entries through a sparse set:
// slot[node] indexes seen when the entry there names the node, so emptying
// the set clears nothing but seen.
struct node_memo {
    struct seen_node {
        int node;
        int level;
        number value;
        bool whole;  // no variable below is outside the counted ones
    };
    std::vector<std::uint32_t>& slot = shared_slots();
    std::vector<seen_node> seen;
    std::vector<word> pool;
    std::vector<word> sum;
    int collections = -1;  // the package's garbage collections when filled

    const seen_node* find(int node) const {
        if (static_cast<std::size_t>(node) >= slot.size()) return nullptr;
        const std::uint32_t at = slot[static_cast<std::size_t>(node)];
        return at < seen.size() && seen[at].node == node ? &seen[at] : nullptr;
    }

    // Before a walk: forgets every count once a collection may have given
    // node numbers to other nodes.
    void prepare(int collections_now) {
        if (collections_now == collections) return;
        collections = collections_now;
        seen.clear();
        pool.assign(1, 1);  // the true terminal's one
    }

    double_word two_words(number value) const {
        double_word result = 0;
        if (value.length > 1) result = static_cast<double_word>(pool[value.offset + 1]) << 64;
        if (value.length > 0) result |= pool[value.offset];
        return result;
    }

    // a * 2^shift_a + b * 2^shift_b, appended to the pool.
    number add(number a, unsigned shift_a, number b, unsigned shift_b) {
        // The common case: the sum fits in two words.
        if (a.length <= 2 && b.length <= 2) {
            double_word x, y;
            if (shift_fits(two_words(a), shift_a, x) && shift_fits(two_words(b), shift_b, y) && x + y >= x)
                return append(x + y);
        }
        sum_into_sum(a, shift_a, b, shift_b);
        const number result{pool.size(), static_cast<std::uint32_t>(sum.size())};
        pool.insert(pool.end(), sum.begin(), sum.end());
        return result;
    }

    number append(double_word value) {
        const std::size_t offset = pool.size();
        if (value == 0) return {0, 0};
        pool.push_back(static_cast<word>(value));
        if (value >> 64 == 0) return {offset, 1};
        pool.push_back(static_cast<word>(value >> 64));
        return {offset, 2};
    }

    void remember(const seen_node& entry) {
        const auto node = static_cast<std::size_t>(entry.node);
        if (node >= slot.size()) slot.resize(std::max(node + 1, 2 * slot.size()), 0);
        slot[node] = static_cast<std::uint32_t>(seen.size());
        seen.push_back(entry);
    }

    // a * 2^shift_a + b * 2^shift_b, in sum, without leading zero words.
    void sum_into_sum(number a, unsigned shift_a, number b, unsigned shift_b) {
        sum.assign(std::max(a.length + shift_a / 64, b.length + shift_b / 64) + 2, 0);
        add_shifted(sum, pool.data() + a.offset, a.length, shift_a);
        add_shifted(sum, pool.data() + b.offset, b.length, shift_b);
        while (!sum.empty() && sum.back() == 0) sum.pop_back();
    }

    // value * 2^shift, in sum.
    void shift_into_sum(number value, unsigned shift) { sum_into_sum(value, shift, {0, 0}, 0); }
};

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

// Walks one BDD for counted: each node's models of the counted variables
// from its level down. Raw node numbers are safe here: counting makes no
// nodes, so no garbage collection can run meanwhile.
class counting_walk {
public:
    counting_walk(const counted_levels& counted, node_memo& memo) : counted_(counted), memo_(memo) {}

    node_memo::seen_node below(int node) {
        if (node < 2) return {node, counted_.levels(), {0, node == 0 ? 0u : 1u}, true};
        if (const auto* seen = memo_.find(node)) return *seen;

        const int own = bdd_var2level(bdd_var(node));
        const int after = counted_.counted_before(own + 1);
        const auto low = below(bdd_low(node));
        const auto high = below(bdd_high(node));
        const number sum = memo_.add(low.value, static_cast<unsigned>(counted_.counted_before(low.level) - after),
                                     high.value, static_cast<unsigned>(counted_.counted_before(high.level) - after));
        const node_memo::seen_node entry{node, own, sum, counted_.counts_level(own) && low.whole && high.whole};
        memo_.remember(entry);
        return entry;
    }

private:
    const counted_levels& counted_;
    node_memo& memo_;
};

} // namespace

struct model_counter::memo : node_memo {};

model_counter::model_counter(counted_levels levels)
    : levels_(std::move(levels)), memo_(std::make_unique<memo>()) {}
model_counter::~model_counter() = default;
model_counter::model_counter(model_counter&&) noexcept = default;
model_counter& model_counter::operator=(model_counter&&) noexcept = default;

bool model_counter::walk(const bdd& f) {
    // Levels are laid out once per run; a package resized since then is
    // counted the slow way.
    if (levels_.levels() != bdd_varnum()) return false;
    memo_->prepare(korvel::package::collections_so_far());
    const auto root = counting_walk(levels_, *memo_).below(f.id());
    memo_->shift_into_sum(root.value, static_cast<unsigned>(levels_.counted_before(root.level)));
    return root.whole;
}

std::string model_counter::count_text(const bdd& f) {
    if (walk(f)) return decimal(memo_->sum);
    return count_to_text(assignment_count(exact_satcount(f), power_of_two(bdd_varnum() - levels_.count())));
}

set_size model_counter::measure(const bdd& f) { return {bdd_nodecount(f), count_text(f)}; }

} // namespace sat
