#include "cnf/count_log10.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace korvel::cnf {

std::string log10_estimate(std::string_view decimal) {
    decimal.remove_prefix(std::min(decimal.find_first_not_of('0'), decimal.size()));
    if (decimal.empty()) return "-inf";
    // 17 leading digits fix a double's mantissa; the rest only scale it.
    const std::size_t leading = std::min<std::size_t>(decimal.size(), 17);
    const double mantissa = std::stod(std::string(decimal.substr(0, leading)));
    const double value = std::log10(mantissa) + static_cast<double>(decimal.size() - leading);
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

} // namespace korvel::cnf
