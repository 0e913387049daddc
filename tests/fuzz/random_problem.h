#pragma once
// Small, always well-formed problem files decoded from fuzz bytes, so that
// nearly every input of the differential target is a problem to solve.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace differential {

// The fuzz bytes, read one at a time; zeros once they run out.
class byte_source {
public:
    byte_source(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    bool exhausted() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

constexpr int max_sat_names = 10;
constexpr int max_reach_names = 6;

struct random_problem {
    bool reach = false;
    bool stop_at_solution = false;
    // Declared names; in a REACH problem the current copy of name k is
    // variable k of the evaluator, its next copy variable k + names.size().
    std::vector<std::string> names;
    // The formula texts: formula for SAT; the other three for REACH.
    std::string formula, initial_state, transition_relation, final_state;
    // The whole file.
    std::string text;
};

// A SAT problem over at most max_sat_names names or a REACH problem over at
// most max_reach_names, with varied names, spellings of the copies, blanks,
// comments and annotations. The initial and final states now and then name
// a next-state copy.
random_problem make_random_problem(byte_source& bytes);

// The evaluator's variable for a name as the problem spells it, or -1.
int variable_of(const random_problem& problem, std::string_view name);

} // namespace differential
