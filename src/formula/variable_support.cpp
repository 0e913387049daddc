#include "formula/variable_support.h"

#include <cstdlib>
#include <memory>
#include <new>

namespace sat {

std::vector<bool> variables_tested(const bdd& f) {
    const std::unique_ptr<int, decltype(&std::free)> nodes(bdd_varprofile(f), &std::free);
    if (!nodes) throw std::bad_alloc();
    std::vector<bool> tested(static_cast<std::size_t>(bdd_varnum()));
    for (std::size_t var = 0; var < tested.size(); ++var) tested[var] = nodes.get()[var] > 0;
    return tested;
}

} // namespace sat
