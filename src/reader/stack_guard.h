#pragma once
// How much stack the calling thread has left.
//
// The grammar descends once per nesting level of a formula, and generated
// files nest hundreds of thousands of levels deep. Rather than overflow the
// stack (a crash without a message), the reader stops with an error when the
// stack runs low; the driver gives it a large stack to begin with.

#include <cstddef>

namespace sat {

class stack_guard {
public:
    // Takes the bounds of the calling thread's stack, read at the thread's
    // first guard; use it on that thread.
    stack_guard();

    // Whether more than margin() + reserve bytes are left below the caller's
    // frame. Always true when the bounds are unknown.
    bool room_left(std::size_t reserve) const;

    // Kept free below every nesting level for one more level of the
    // grammar and for raising the error. Measured per level: about 0.5 KiB
    // optimised, 4 KiB unoptimised, 6 KiB with AddressSanitizer; raising
    // the error takes under 20 KiB.
    static std::size_t margin();

    // Call right before an exception leaves the deepest level. Under
    // AddressSanitizer, which cleans up after exceptions only when they
    // cross less than 64 MiB of stack, clears the poison of the frames
    // between the caller and the frame that built this guard; elsewhere
    // does nothing.
    void prepare_deep_unwinding() const;

private:
    // Null when unknown.
    const char* low_end_ = nullptr;
    const char* high_end_ = nullptr;
    // Just below the frame that built the guard: the top of the frames it
    // watches.
    const char* base_ = nullptr;
};

} // namespace sat
