#include "reader/stack_guard.h"

#include <pthread.h>

namespace sat {

stack_guard::stack_guard() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        low_end_ = static_cast<const char*>(low);
        high_end_ = low_end_ + size;
    }
    pthread_attr_destroy(&attributes);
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

} // namespace sat
