#pragma once
// Flushing a report that grows row by row, often enough for a reader of the
// file or the pipe and rarely enough to cost nothing.
//
// Standard output to a file or a pipe is fully buffered: the rows of a long
// run would reach `tail -f` or `tee` kilobytes late. A flush per row costs a
// system call per row on runs of many fast iterations. Here a row is
// flushed once the interval has passed since the last flush, and also when
// the iteration before it took an eighth of the interval or more: the
// iterations of a fixpoint grow slowly from one to the next, so after a slow
// one the next is likely slow too, and the rows so far should not wait for
// it. Either way there are at most eight flushes per interval.

#include <chrono>
#include <iosfwd>

namespace sat {

class periodic_flush {
public:
    using clock = std::chrono::steady_clock;
    static constexpr clock::duration default_interval = std::chrono::milliseconds(250);

    explicit periodic_flush(clock::duration interval = default_interval);

    // Call after writing a row.
    void row_written(std::ostream& out);
    void set_interval(clock::duration interval) { interval_ = interval; }

private:
    clock::duration interval_;
    clock::time_point last_flush_;
    clock::time_point last_row_;
};

} // namespace sat
