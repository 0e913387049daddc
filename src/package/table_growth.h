#pragma once
// How much of the package's node table is kept free while a run goes on.
//
// The package grows its node table only after a collection that leaves less
// than a fifth of it free. A fixpoint whose images make garbage faster than
// they keep nodes (Lights Out, peg solitaire) then collects again and again
// at each table size, and every collection empties the operation caches:
// peg solitaire at the default flags collected 109 times, against 14 times
// with a table started at 16,000,000 nodes. Once one step has needed
// tuning::collections_per_step_limit collections, the table grows whenever
// a collection leaves less than half of it free. Doing so from the start
// made other runs slower (11 queens, 300 dining philosophers), whose
// collections are few; a run whose caches the user sized keeps the
// package's rule, as its tables were sized for it (peg solitaire with a
// table of 16,000,000 nodes grew it to 20 million at the end, and was
// slower for it).

namespace korvel::package {

// A run starts with the package's own share of the table kept free (the
// setting outlives the package's shutdown and start); with follow_work, a
// step that needs several collections raises it (see step_collected).
void start_table_growth(bool follow_work);

// Tells how many collections a step of a long computation needed; from a
// step that needed tuning::collections_per_step_limit or more on, the
// package keeps tuning::busy_min_free_percent of its node table free, if
// the run follows its work.
void step_collected(int collections);

} // namespace korvel::package
