#pragma once
// Every number that sizes or grows the BDD package's memory, each with the
// reason it has the value it has. The measurements behind them are in
// bench/README.md ("Results on this machine" and the notes after it). The
// benchmark baselines include this table too, so that they start the
// package as korvel does.
//
// Only the standard library here: the baselines compile this header on
// their own.

#include <chrono>
#include <cstddef>

namespace korvel::package::tuning {

// Starting the package.

// Caches asked for below one entry per this many nodes follow the node
// table at that ratio: the default flags then ran as fast as tuned ones
// (Milner's scheduler with 80 cyclers 20 times faster).
constexpr int nodes_per_cache_entry = 16;
// The cache size such caches start with: they are resized as soon as the
// package has started, so a few entries save faulting in tables thrown away.
constexpr int placeholder_cache_size = 100;
// The node table's growth step: up to 4,000,000 nodes cut the collections
// of 11 queens from 14 to 5 (the package's own step is 50,000).
constexpr int max_node_table_increase = 4000000;

// Caches that grow in stages while a fixpoint goes on (only caches that
// follow the node table; caches sized by the user keep their size).

// After this much time in fixpoint steps, one entry per dense_nodes_per_entry:
// a fixpoint whose images repeat the last one's (the dining philosophers)
// needs room for a whole image, and larger caches from the start doubled
// the time of small runs.
constexpr std::chrono::milliseconds slow_work{250};
constexpr int dense_nodes_per_entry = 4;
// After this much, one entry per denser_nodes_per_entry: 300 philosophers
// were still 8 times slower at one entry per 4 nodes.
constexpr std::chrono::milliseconds very_slow_work{1000};
constexpr int denser_nodes_per_entry = 2;
// Above this many nodes the table keeps dense_nodes_per_entry: there the
// six caches of 16-byte entries take about as much memory as the 24-byte
// nodes.
constexpr int denser_table_limit = 4000000;

// The share of the node table a collection must leave free, or the table
// grows.

// The package's own share, which every run starts with (the setting
// outlives the package's shutdown and start).
constexpr int package_min_free_percent = 20;
// From a fixpoint step that needed this many collections on, a run whose
// caches follow the table keeps busy_min_free_percent free: peg solitaire
// at the defaults collected 109 times, 40 times so; doing it from the start
// slowed 11 queens and 300 philosophers.
constexpr int collections_per_step_limit = 2;
constexpr int busy_min_free_percent = 50;

// The package's tables on huge pages (huge_pages.cpp).

// The huge page size of the processors korvel runs on (x86-64, arm64 with
// 4 KB base pages).
constexpr std::size_t huge_page_size = std::size_t{2} << 20;
// From this size on a block gets huge pages of its own: at most half of the
// last one goes unused, and the package's default caches (1.5 MB each)
// start with one fault each instead of hundreds.
constexpr std::size_t huge_block_size = huge_page_size / 2;
// Blocks that realloc grows up to this size move to whole huge pages;
// larger ones are remapped by the C library without a copy.
constexpr std::size_t moved_block_limit = std::size_t{64} << 20;

} // namespace korvel::package::tuning
