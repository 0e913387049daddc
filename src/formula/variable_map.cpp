#include "formula/variable_map.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace sat {

variable_map::variable_map(const std::vector<std::string>& names) {
    // Room for every name at once: growing the hash table step by step
    // rehashes every name already in it.
    lookup_.reserve(names.size());
    by_number_.reserve(names.size());
    numbers_.reserve(names.size());
    int number = 0;
    for (const auto& name : names) add(name, number++);
}

void variable_map::add(const std::string& name, int number) {
    if (!lookup_.emplace(name, number).second) return;
    // Layouts add in ascending order, so these are appends.
    const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    if (at == numbers_.end() || *at != number) numbers_.insert(at, number);
    const auto named = std::lower_bound(by_number_.begin(), by_number_.end(), number,
                                        [](const auto& entry, int n) { return entry.first < n; });
    if (named == by_number_.end() || named->first != number)
        by_number_.emplace(named, number, name);
    else if (name < named->second)
        named->second = name;  // a number given twice lists the first name in name order
}

int variable_map::index_of(const std::string& name) const {
    auto found = lookup_.find(name);
    return found == lookup_.end() ? -1 : found->second;
}

void variable_map::print(std::ostream& out) const {
    for (const auto& [number, name] : by_index())
        out << std::setw(3) << number << " => " << name << std::endl;
}

void variable_map::print() const { print(std::cout); }

} // namespace sat
