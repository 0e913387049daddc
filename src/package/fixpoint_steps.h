#pragma once
// What the package hears of a fixpoint's steps, so that its caches and node
// table grow with the work (cache_growth.h, table_growth.h).

#include <chrono>

namespace korvel::package {

// The package's garbage collections so far.
int collections_so_far();

// One step of a fixpoint took time and needed collections garbage
// collections; grows the caches and the table's free share as the rules
// say. Call it between package operations, never from inside one.
void step_done(std::chrono::steady_clock::duration time, int collections);

} // namespace korvel::package
