#pragma once
// A CNF held whole once read: the comments before its header, the header and
// every clause. The variable order is chosen from all the clauses, so they
// are kept until the problem is written.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cnf/dimacs_reader.h"

namespace korvel::cnf {

class cnf_formula : public clause_sink {
public:
    void comment(std::string_view text) override;
    void header(const cnf_header& header) override;
    void clause(const std::vector<int>& literals) override;

    const std::vector<std::string>& comments() const { return comments_; }
    const cnf_header& declared() const { return header_; }
    std::size_t clause_count() const { return starts_.size() - 1; }

    // The literals of clause k (counted from 0), in file order.
    struct literal_range {
        const int* first;
        const int* last;
        const int* begin() const { return first; }
        const int* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
        bool empty() const { return first == last; }
    };
    literal_range literals(std::size_t k) const {
        return {literals_.data() + starts_[k], literals_.data() + starts_[k + 1]};
    }

private:
    std::vector<std::string> comments_;
    cnf_header header_;
    // Every clause's literals one after the other; clause k runs from
    // starts_[k] to starts_[k + 1].
    std::vector<int> literals_;
    std::vector<std::size_t> starts_{0};
};

} // namespace korvel::cnf
