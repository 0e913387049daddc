/*
 * Keeps names in insertion order in entries_ and finds them through an open-addressing table of
 * positions into it. add appends to both and keeps numbers_ sorted; the first number not above its
 * predecessor switches the map for good to a separate sorted copy, by_number_, which by_index then
 * returns. Entries are not removed, so probing needs no deletion marks.
 */
#include "formula/variable_map.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <string_view>

namespace sat {

namespace {

std::size_t hash_of(const std::string& name) { return std::hash<std::string_view>{}(name); }

// The slot index comes from the hash's low bits, the tag from its high ones.
std::uint32_t tag_of(std::size_t hash) { return static_cast<std::uint32_t>(hash >> 32 ^ hash >> 16); }

} // namespace

variable_map::variable_map(const std::vector<std::string>& names) {
    reserve(names.size());
    int number = 0;
    for (const auto& name : names) add(name, number++);
}

void variable_map::reserve(std::size_t count) {
    entries_.reserve(count);
    numbers_.reserve(count);
    // At most half the slots in use keeps probe sequences short.
    std::size_t slot_count = 16;
    while (slot_count < 2 * count) slot_count *= 2;
    // For 10 names the loop stops at 32, the first power of two not below 20; a smaller request
    // leaves a larger table as it is.
    if (slot_count > slots_.size()) rehash(slot_count);
}

// Needs a non-empty table whose size is a power of two, so that the mask wraps the probe. The loop
// ends because at least half the slots are empty.
std::size_t variable_map::find_slot(const std::string& name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t tag = tag_of(hash);
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const slot& here = slots_[at];
        if (here.entry == empty_slot || (here.tag == tag && entries_[here.entry].second == name)) return at;
    }
}

void variable_map::rehash(std::size_t slot_count) {
    slots_.assign(slot_count, slot{});
    for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
        const std::size_t hash = hash_of(entries_[entry].second);
        slots_[find_slot(entries_[entry].second, hash)] = {tag_of(hash), static_cast<std::uint32_t>(entry)};
    }
}

void variable_map::add(const std::string& name, int number) {
    // Done before find_slot, since rehash would invalidate the slot found. With 16 slots the ninth
    // name gives 2 * 9 > 16 and doubles them.
    if (2 * (entries_.size() + 1) > slots_.size()) rehash(std::max<std::size_t>(16, 2 * slots_.size()));
    const std::size_t hash = hash_of(name);
    slot& place = slots_[find_slot(name, hash)];
    if (place.entry != empty_slot) return;
    place = {tag_of(hash), static_cast<std::uint32_t>(entries_.size())};
    // Taken before the append changes back(). An equal number is not ascending, which keeps
    // duplicates out of numbers_.
    const bool ascending = entries_.empty() || entries_.back().first < number;
    entries_.emplace_back(number, name);
    if (in_number_order_ && ascending) {
        numbers_.push_back(number);
        return;
    }
    if (in_number_order_) {
        in_number_order_ = false;
        // Leaves out the entry just appended, which insert_by_number places.
        by_number_.assign(entries_.begin(), entries_.end() - 1);
    }
    insert_by_number(number, name);
}

// Lists one name per number, so by_index can be shorter than size(): after b and then a are added
// with number 3, it shows only a, yet index_of finds both.
void variable_map::insert_by_number(int number, const std::string& name) {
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
    // A default-constructed map has no slots for find_slot to probe.
    if (slots_.empty()) return -1;
    const slot& found = slots_[find_slot(name, hash_of(name))];
    return found.entry == empty_slot ? -1 : entries_[found.entry].first;
}

void variable_map::print(std::ostream& out) const {
    for (const auto& [number, name] : by_index())
        out << std::setw(3) << number << " => " << name << std::endl;
}

void variable_map::print() const { print(std::cout); }

} // namespace sat
