/*
 * Adds up user and system time from getrusage for the process and its waited-for children, and
 * measures a budget against the total at its start.
 */
#include "aiger/checking/cpu_budget.h"

#include <sys/resource.h>

namespace korvel::aiger {
namespace {

double seconds(const rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

double cpu_budget::used() {
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return seconds(self) + seconds(children);
}

// Goes negative once the limit is overrun.
double cpu_budget::left() const { return limited() ? limit_ - (used() - start_) : unlimited; }

} // namespace korvel::aiger
