#pragma once
// The REACH run: fixpoint with one table row per iteration, shortest path,
// check and report.

#include <string>

#include "reader/parse_result.h"

namespace sat {

// Solves the record's REACH problem and prints the report on standard
// output. backtracking extracts, checks and prints a shortest path; on_disk
// keeps the per-iteration sets in frontier files named after file_name.
void solve_reach(const parse_result& record, const std::string& file_name,
                 bool stop_at_solution, bool backtracking, bool on_disk);

} // namespace sat
