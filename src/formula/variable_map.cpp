#include "formula/variable_map.h"

#include <algorithm>
#include <iomanip>
#include <iostream>

namespace sat {

variable_map::variable_map(const std::vector<std::string>& names) {
    int number = 0;
    for (const auto& name : names) add(name, number++);
}

void variable_map::add(const std::string& name, int number) {
    if (!names_.emplace(name, number).second) return;
    lookup_.emplace(name, number);
    // Layouts add in ascending order, so this is an append.
    const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), number);
    if (at == numbers_.end() || *at != number) numbers_.insert(at, number);
}

int variable_map::index_of(const std::string& name) const {
    auto found = lookup_.find(name);
    return found == lookup_.end() ? -1 : found->second;
}

std::map<int, std::string> variable_map::by_index() const {
    std::map<int, std::string> inverse;
    for (const auto& [name, number] : names_) inverse.emplace(number, name);
    return inverse;
}

void variable_map::print(std::ostream& out) const {
    for (const auto& [number, name] : by_index())
        out << std::setw(3) << number << " => " << name << std::endl;
}

void variable_map::print() const { print(std::cout); }

} // namespace sat
