#include "cnf/cnf_formula.h"

#include <algorithm>

namespace korvel::cnf {

void cnf_formula::comment(std::string_view text) { comments_.emplace_back(text); }

void cnf_formula::header(const cnf_header& header) {
    header_ = header;
    // The header's count is only a hint: a file may hold fewer, and the
    // reader refuses more before they arrive.
    starts_.reserve(static_cast<std::size_t>(std::min<long long>(header.clauses, 1 << 24)) + 1);
}

void cnf_formula::clause(const std::vector<int>& literals) {
    literals_.insert(literals_.end(), literals.begin(), literals.end());
    starts_.push_back(literals_.size());
}

} // namespace korvel::cnf
