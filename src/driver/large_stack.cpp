#include "driver/large_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>

namespace korvel {

namespace {

struct stack_job {
    const std::function<int()>* work;
    int result;
};

void* run_job(void* argument) {
    auto* job = static_cast<stack_job*>(argument);
    job->result = (*job->work)();
    return nullptr;
}

bool run_with_stack(stack_job& job, std::size_t bytes) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    pthread_t thread;
    bool started = pthread_attr_setstacksize(&attributes, bytes) == 0 &&
                   pthread_create(&thread, &attributes, run_job, &job) == 0;
    pthread_attr_destroy(&attributes);
    if (!started) return false;
    pthread_join(thread, nullptr);
    return true;
}

// Under a limit on the address space (ulimit -v) a stack's reservation
// counts in full, touched or not: the largest stack that fits would leave
// the BDD package next to nothing. A quarter of the limit at most goes to
// the stack.
std::size_t within_address_limit(std::size_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<std::size_t>(bytes, limit.rlim_cur / 4);
    return bytes;
}

} // namespace

int run_on_large_stack(const std::function<int()>& work, std::size_t stack_bytes) {
    stack_job job{&work, 0};
    // A thread's stack is reserved whole when the thread is made; the
    // calling thread's stack grows on demand and, under an address-space
    // limit, may find no room to grow when the reader is deep in a formula.
    // Even a small thread is therefore safer than the calling thread.
    constexpr std::size_t smallest = std::size_t(1) << 20;
    for (std::size_t bytes = within_address_limit(stack_bytes); bytes >= smallest; bytes /= 2)
        if (run_with_stack(job, bytes)) return job.result;
    return work();
}

} // namespace korvel
