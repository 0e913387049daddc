/*
 * Hands the circuit back as it came: the model is copied, the properties pass through, each
 * variable maps to its own positive literal, and the options are not read.
 */
#include "aiger/simplify.h"

namespace korvel::aiger {

simplified_circuit unsimplified(const model& file, const std::vector<literal>& properties) {
    simplified_circuit result;
    result.circuit = file;
    result.properties = properties;
    result.image.resize(file.max_variable() + 1);
    for (std::uint32_t var = 0; var <= file.max_variable(); ++var) result.image[var] = 2 * var;
    return result;
}

simplified_circuit simplify(const model& file, const std::vector<literal>& properties, const simplify_options&) {
    return unsimplified(file, properties);
}

} // namespace korvel::aiger
