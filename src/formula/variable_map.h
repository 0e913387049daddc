#pragma once
// Declared variable names and the BDD variable numbers they were given.

#include <iosfwd>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace sat {

// Ordered map from declared name to BDD variable number. Iteration runs in
// byte-wise name order; by_index() gives the variable-number order.
// The first number given to a name stays.
class variable_map {
public:
    using container = std::map<std::string, int>;
    using const_iterator = container::const_iterator;

    variable_map() = default;
    // The k-th name gets number k (first occurrence wins).
    explicit variable_map(const std::vector<std::string>& names);

    void add(const std::string& name, int number);
    // The number of name, or -1 when it is not declared.
    int index_of(const std::string& name) const;
    std::map<int, std::string> by_index() const;
    // The distinct numbers in ascending order, kept as names are added.
    const std::vector<int>& numbers() const { return numbers_; }

    // Debug listing: one "%3d => name" line per variable, in number order.
    void print(std::ostream& out) const;
    void print() const;

    std::size_t size() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    const_iterator begin() const { return names_.begin(); }
    const_iterator end() const { return names_.end(); }

private:
    container names_;
    // The same entries for lookup: every atom of every formula is resolved
    // here while the file is read.
    std::unordered_map<std::string, int> lookup_;
    std::vector<int> numbers_;
};

} // namespace sat
