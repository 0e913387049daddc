#pragma once
// The CPU time that a check may spend: this process's and that of every
// child it has waited for (korvel's runs, the order rehearsals, the
// fixpoints that give invariants), user and system together. A child
// still running is counted once it ends, so each child is started with
// no more than the time left as its own limit. The count starts when the
// budget is made: what the process spent before is not the check's.

#include <functional>
#include <limits>

namespace korvel::aiger {

class cpu_budget {
public:
    // No limit at all.
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    explicit cpu_budget(double seconds) : limit_(seconds), start_(used()) {}

    double limit() const { return limit_; }
    bool limited() const { return limit_ != unlimited; }

    // Seconds the process and its waited-for children have spent.
    static double used();
    double left() const;
    bool spent() const { return left() <= 0; }

private:
    double limit_;
    double start_;
};

// The moment another `seconds` of CPU time will have been spent, counted
// as cpu_budget counts: an engine's share of the time.
class cpu_deadline {
public:
    explicit cpu_deadline(double seconds) : until_(cpu_budget::used() + seconds) {}

    bool passed() const { return cpu_budget::used() >= until_; }
    // The same as an engine's stop condition.
    std::function<bool()> stop() const {
        return [until = until_] { return cpu_budget::used() >= until; };
    }

private:
    double until_;
};

} // namespace korvel::aiger
