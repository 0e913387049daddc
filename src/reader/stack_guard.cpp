#include "reader/stack_guard.h"

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace sat {

namespace {

struct stack_bounds {
    const char* low = nullptr;
    const char* high = nullptr;
};

// A thread's stack does not move, and on the process's first thread the C
// library finds its bounds by reading /proc/self/maps: asked once per thread.
stack_bounds read_bounds() {
    stack_bounds bounds;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return bounds;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        bounds.low = static_cast<const char*>(low);
        bounds.high = bounds.low + size;
    }
    pthread_attr_destroy(&attributes);
    return bounds;
}

} // namespace

stack_guard::stack_guard() : base_(static_cast<const char*>(__builtin_frame_address(0))) {
    thread_local const stack_bounds bounds = read_bounds();
    low_end_ = bounds.low;
    high_end_ = bounds.high;
}

std::size_t stack_guard::margin() {
#if defined(__SANITIZE_ADDRESS__)
    return std::size_t(1) << 20;
#else
    return std::size_t(256) << 10;
#endif
}

// The frame address is that of the real stack even when AddressSanitizer
// moves local variables to its fake stacks. A frame outside the bounds runs
// on some other stack, which this guard knows nothing about.
bool stack_guard::room_left(std::size_t reserve) const {
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    if (low_end_ == nullptr || frame < low_end_ || frame >= high_end_) return true;
    return static_cast<std::size_t>(frame - low_end_) > margin() + reserve;
}

// Without this, AddressSanitizer's own calls during the unwinding (one per
// frame with cleanups) land on the stale poison of the frames already left
// and report false errors.
void stack_guard::prepare_deep_unwinding() const {
#if defined(__SANITIZE_ADDRESS__)
    if (low_end_ == nullptr) return;
    const char* frame = static_cast<const char*>(__builtin_frame_address(0));
    if (frame < low_end_ || frame >= base_) return;
    // The unwinder's own frames go below the caller's.
    constexpr std::size_t unwinder_room = std::size_t(1) << 20;
    const char* from = static_cast<std::size_t>(frame - low_end_) > unwinder_room ? frame - unwinder_room : low_end_;
    __asan_unpoison_memory_region(from, static_cast<std::size_t>(base_ - from));
#endif
}

} // namespace sat
