/*
 * Keeps a partition of variables whose pattern words have agreed so far, up to complement. They
 * all start in one class, together with variable 0; refine splits classes by new words, separate
 * takes one variable out, and representative names the lowest member of a class as a literal.
 * Classes are split but never merged.
 */
#include "aiger/simplifying/signal_classes.h"

#include <unordered_map>

namespace korvel::aiger {

signal_classes::signal_classes(std::uint32_t variables)
    : class_of_(variables, 0), first_of_class_(variables > 0 ? 1 : 0, 0), phase_(variables, 0) {}

bool signal_classes::refine(const std::vector<pattern_word>& words, pattern_word valid) {
    if (valid == 0) return false;
    // Phases are fixed once, from the lowest valid bit, so later words are compared with the same
    // polarity. With four valid bits, 0110 gets phase 0 and 1001 gets phase 1; both normalize to
    // 0110 and stay together.
    if (!phased_) {
        int bit = __builtin_ctzll(valid);
        for (std::size_t var = 0; var < class_of_.size(); ++var) phase_[var] = (words[var] >> bit) & 1;
        phased_ = true;
    }
    struct key_hash {
        std::size_t operator()(const std::pair<std::uint32_t, pattern_word>& k) const {
            return std::hash<pattern_word>()(k.second * 0x9e3779b97f4a7c15ull ^ k.first);
        }
    };
    std::unordered_map<std::pair<std::uint32_t, pattern_word>, std::uint32_t, key_hash> split;
    std::vector<std::uint32_t> size;
    std::vector<std::uint32_t> first;
    // Classes are counted by their present members, because separate can leave a class number with
    // nobody in it.
    std::vector<char> present(first_of_class_.size(), 0);
    std::size_t classes_before = 0;
    for (std::size_t var = 0; var < class_of_.size(); ++var) {
        if (class_of_[var] == none) continue;
        if (!present[class_of_[var]]) {
            present[class_of_[var]] = 1;
            ++classes_before;
        }
        pattern_word value = (words[var] ^ (phase_[var] ? ~pattern_word{0} : 0)) & valid;
        // The old class is part of the key, so equal values in different classes stay apart.
        auto [it, added] = split.try_emplace({class_of_[var], value}, static_cast<std::uint32_t>(size.size()));
        if (added) {
            size.push_back(0);
            first.push_back(static_cast<std::uint32_t>(var));
        }
        class_of_[var] = it->second;
        ++size[it->second];
    }
    // Renumber the classes of two or more members.
    std::vector<std::uint32_t> number(size.size(), none);
    first_of_class_.clear();
    for (std::size_t c = 0; c < size.size(); ++c) {
        // A variable left alone gets none and is skipped by later calls.
        if (size[c] < 2) continue;
        number[c] = static_cast<std::uint32_t>(first_of_class_.size());
        first_of_class_.push_back(first[c]);
    }
    for (std::uint32_t& c : class_of_)
        if (c != none) c = number[c];
    // Singles still count here: a pair that splits into two singles gives 2 against 1, so the
    // result is true.
    return size.size() != classes_before;
}

void signal_classes::separate(std::uint32_t var) {
    std::uint32_t c = class_of_[var];
    if (c == none) return;
    class_of_[var] = none;
    // A class left with one member keeps it: representative() answers
    // correctly, and the member has nothing to be checked against.
    if (first_of_class_[c] != var) return;
    // Scanning upward finds the next lowest member, so a representative never has a larger
    // variable than the one asked about.
    for (std::size_t next = var + 1; next < class_of_.size(); ++next) {
        if (class_of_[next] == c) {
            first_of_class_[c] = static_cast<std::uint32_t>(next);
            return;
        }
    }
}

literal signal_classes::representative(std::uint32_t var) const {
    if (class_of_[var] == none) return 2 * var;
    std::uint32_t first = first_of_class_[class_of_[var]];
    if (first == var) return 2 * var;
    // If variable 3 leads with phase 0 and variable 7 has phase 1, the answer for 7 is 2 * 3 + 1 =
    // 7, the complement of variable 3.
    return 2 * first + static_cast<literal>(phase_[var] != phase_[first]);
}

} // namespace korvel::aiger
