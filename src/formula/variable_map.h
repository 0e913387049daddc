#pragma once
// Declared variable names and the BDD variable numbers they were given.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace sat {

// Map from declared name to BDD variable number, walked in number order
// (by_index). The first number given to a name stays.
class variable_map {
public:
    using numbered_names = std::vector<std::pair<int, std::string>>;

    variable_map() = default;
    // The k-th name gets number k (first occurrence wins).
    explicit variable_map(const std::vector<std::string>& names);

    // Room for count names without growing the lookup table.
    void reserve(std::size_t count);
    void add(const std::string& name, int number);
    // The number of name, or -1 when it is not declared.
    int index_of(const std::string& name) const;
    // (number, name) pairs in ascending number order.
    const numbered_names& by_index() const { return in_number_order_ ? entries_ : by_number_; }
    // The distinct numbers in ascending order, kept as names are added.
    const std::vector<int>& numbers() const { return numbers_; }

    // Debug listing: one "%3d => name" line per variable, in number order.
    void print(std::ostream& out) const;
    void print() const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    // One slot of the lookup table: a few bits of the name's hash, to skip
    // most foreign entries without reading their names, and the entry.
    struct slot {
        std::uint32_t tag = 0;
        std::uint32_t entry = empty_slot;
    };
    static constexpr std::uint32_t empty_slot = UINT32_MAX;

    // The slot that holds name, or the empty slot where it would go.
    std::size_t find_slot(const std::string& name, std::size_t hash) const;
    void rehash(std::size_t slot_count);

    // Every atom of every formula is resolved here while the file is read,
    // and a problem may declare millions of names: an open-addressing table
    // of positions in one array of entries costs no allocation per name,
    // where a node-based hash map spent more time allocating, and freeing
    // at the end, than the rest of the layout.
    numbered_names entries_;
    std::vector<slot> slots_;
    // Layouts add names in ascending number order, and then the entries are
    // already the walk in number order. Only a map filled out of order keeps
    // a sorted copy.
    bool in_number_order_ = true;
    numbered_names by_number_;
    // The distinct numbers in ascending order.
    std::vector<int> numbers_;

    void insert_by_number(int number, const std::string& name);
};

} // namespace sat
