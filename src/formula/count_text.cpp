#include "formula/count_text.h"

namespace sat {

std::string count_to_text(const assignment_count& count) {
    // floor(n/d + 1/2) = floor((2n + d) / 2d) for non-negative n.
    const big_count n = boost::multiprecision::numerator(count);
    const big_count d = boost::multiprecision::denominator(count);
    const big_count rounded = (2 * n + d) / (2 * d);
    return rounded.str();
}

} // namespace sat
