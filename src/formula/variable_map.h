#pragma once
// Declared variable names and the BDD variable numbers they were given.

#include <iosfwd>
#include <string>
#include <unordered_map>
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

    void add(const std::string& name, int number);
    // The number of name, or -1 when it is not declared.
    int index_of(const std::string& name) const;
    // (number, name) pairs in ascending number order.
    const numbered_names& by_index() const { return by_number_; }
    // The distinct numbers in ascending order, kept as names are added.
    const std::vector<int>& numbers() const { return numbers_; }

    // Debug listing: one "%3d => name" line per variable, in number order.
    void print(std::ostream& out) const;
    void print() const;

    std::size_t size() const { return lookup_.size(); }
    bool empty() const { return lookup_.empty(); }

private:
    // Every atom of every formula is resolved here while the file is read.
    std::unordered_map<std::string, int> lookup_;
    // The same entries by number, and the numbers alone: the reports walk
    // them in this order. No map in name order: a problem may declare
    // millions of names, and keeping one more node per name cost as much
    // as the rest of the layout.
    numbered_names by_number_;
    std::vector<int> numbers_;
};

} // namespace sat
