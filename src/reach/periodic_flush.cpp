/*
 * Decides at each row whether to flush, from the times of the last row and the last flush.
 */
#include "reach/periodic_flush.h"

#include <ostream>

namespace sat {

periodic_flush::periodic_flush(clock::duration interval)
    : interval_(interval), last_flush_(clock::now()), last_row_(last_flush_) {}

void periodic_flush::row_written(std::ostream& out) {
    const clock::time_point now = clock::now();
    // With the default 250 ms, a gap of 31.25 ms or more counts as slow.
    const bool slow_row = now - last_row_ >= interval_ / 8;
    last_row_ = now;
    if (!slow_row && now - last_flush_ < interval_) return;
    out.flush();
    last_flush_ = now;
}

} // namespace sat
