#include "input_thread.h"

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace fuzz_support {

namespace {

// The first thread's usual stack (ulimit -s).
constexpr std::size_t stack_bytes = std::size_t(8) << 20;

struct hand_over {
    std::mutex lock;
    std::condition_variable changed;
    const std::function<void()>* work = nullptr; // null once done
};

// Never destroyed: the thread still waits on it while the process exits.
hand_over& shared() {
    static hand_over* const state = new hand_over;
    return *state;
}

void* serve(void*) {
    hand_over& state = shared();
    std::unique_lock<std::mutex> held(state.lock);
    for (;;) {
        state.changed.wait(held, [&] { return state.work != nullptr; });
        (*state.work)();
        state.work = nullptr;
        state.changed.notify_all();
    }
}

void start_thread() {
    pthread_attr_t attributes;
    pthread_t thread;
    if (pthread_attr_init(&attributes) != 0 || pthread_attr_setstacksize(&attributes, stack_bytes) != 0 ||
        pthread_create(&thread, &attributes, serve, nullptr) != 0)
        __builtin_trap();
    pthread_attr_destroy(&attributes);
    pthread_detach(thread);
}

} // namespace

void run_on_input_thread(const std::function<void()>& work) {
    static const bool started = (start_thread(), true);
    (void)started;
    hand_over& state = shared();
    std::unique_lock<std::mutex> held(state.lock);
    state.work = &work;
    state.changed.notify_all();
    state.changed.wait(held, [&] { return state.work == nullptr; });
}

} // namespace fuzz_support

// Every input starts and ends a BDD package and a reader, so the memory the
// allocator frees is soon wanted again: handing it back to the system every
// few seconds (AddressSanitizer's default) made each input fault its pages
// in anew.
extern "C" const char* __asan_default_options() { return "allocator_release_to_os_interval_ms=-1"; }
