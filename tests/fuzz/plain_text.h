#pragma once
// Text comparisons for the fuzz targets' own checks, as plain loops.
//
// libFuzzer intercepts memcmp, strcmp and their kin in the whole process
// and records every unequal comparison as a hint for its mutations. The
// checks compare their own strings (atom names, report lines) at every
// input: through the library calls, that cost a twentieth of the
// differential target's time and filled the hints with words of the
// checks, not of korvel.

#include <cstddef>
#include <string_view>

namespace differential {

inline bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && same_text(text.substr(0, prefix.size()), prefix);
}

// Where word first occurs in text, or npos.
inline std::size_t find_text(std::string_view text, std::string_view word) {
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at)
        if (starts_with(text.substr(at), word)) return at;
    return std::string_view::npos;
}

} // namespace differential
