#pragma once
// Runs the fuzz targets' inputs on a thread of their own.
//
// The reader's stack guard asks for the bounds of its thread's stack at
// every file. On a thread the program made, the C library knows them; on
// the process's first thread, where libFuzzer calls the target, it reads
// and parses /proc/self/maps, hundreds of lines under the sanitizers, for a
// tenth of the targets' time. korvel itself reads on a thread it makes, so
// the targets do too: one thread, made at the first input and kept, with a
// stack as large as the first thread's, so the guard stops a deep nesting
// where it did before.

#include <functional>

namespace fuzz_support {

// Runs work on the input thread and returns when it is done.
void run_on_input_thread(const std::function<void()>& work);

} // namespace fuzz_support
