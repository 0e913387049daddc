/*
 * Picks one of three variable orders, recording which one was taken, and turns an order into the
 * names korvel sees.
 */
#include "cnf/declared_order.h"

#include <optional>

#include "cnf/circuit_order.h"
#include "cnf/variable_order.h"

namespace korvel::cnf {

declared_order choose_order(const cnf_formula& formula, bool file_order) {
    // The cnf:: is needed because the bool parameter hides the function of the same name.
    if (file_order) return {ordering::file, cnf::file_order(formula)};
    if (std::optional<std::vector<int>> circuit = circuit_order(formula))
        return {ordering::circuit, std::move(*circuit)};
    return {ordering::clauses, centre_of_gravity_order(formula)};
}

std::vector<std::string> declared_names(const std::vector<int>& variables) {
    // A list {3, 1} gives x3, x1.
    if (variables.empty()) return {"x0"};
    std::vector<std::string> names;
    names.reserve(variables.size());
    for (const int variable : variables) names.push_back('x' + std::to_string(variable));
    return names;
}

} // namespace korvel::cnf
