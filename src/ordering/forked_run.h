#pragma once
// korvel's work run in a process of its own, which reports on a pipe: the
// BDD package's memory, its errors and a budget that ends the work
// wherever it stands stay out of the caller's process. The process ends
// with its caller, however that ends. The order rehearsals and the
// fixpoints behind a converter's invariants run this way.

#include <functional>
#include <string>

namespace korvel::ordering {

struct forked_report {
    // The process exited with status 0.
    bool completed = false;
    // All it wrote to its report.
    std::string text;
    // Its CPU time, user and system.
    double cpu_seconds = 0;
};

// `work` runs in the new process with the report's file descriptor, and
// must end the process itself (_exit), 0 for a complete report.
forked_report run_forked(const std::function<void(int report_fd)>& work);

// In the forked process: all of `text` to the report, or the process ends
// with status 1.
void write_report(int report_fd, const std::string& text);

// The package's work so far in the budgets' units: nodes made, each
// position a reordering tried and the nodes the collections went through,
// each counted in nodes made that take about as long (rehearsal.h).
long package_work();

} // namespace korvel::ordering
