#pragma once
// Running work on a thread with a large stack.
//
// Generated problem files nest formulas hundreds of thousands of levels deep,
// and the reader descends once per level; the default stack of the main
// thread holds only a few thousand levels.

#include <cstddef>
#include <functional>

namespace korvel {

// Stack reserved for the run; pages are only committed when touched.
constexpr std::size_t run_stack_bytes = std::size_t(4) << 30;

// Runs work on a thread with a stack of the given size and returns its
// result. Under an address-space limit the stack takes at most a quarter of
// it. When no such thread can be made, halves the size down to 1 MiB and
// finally runs work on the calling thread, whose stack the reader guards as
// well.
int run_on_large_stack(const std::function<int()>& work, std::size_t stack_bytes = run_stack_bytes);

} // namespace korvel
