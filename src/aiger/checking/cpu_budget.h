#pragma once
// The CPU time that a check may spend: this process's and that of every
// child it has waited for (korvel's runs, the order rehearsals, the
// fixpoints that give invariants), user and system together. A child
// still running is counted once it ends, so each child is started with
// no more than the time left as its own limit.

#include <limits>

namespace korvel::aiger {

class cpu_budget {
public:
    // No limit at all.
    static constexpr double unlimited = std::numeric_limits<double>::infinity();

    explicit cpu_budget(double seconds) : limit_(seconds) {}

    double limit() const { return limit_; }
    bool limited() const { return limit_ != unlimited; }

    // Seconds spent so far.
    static double used();
    double left() const;
    bool spent() const { return left() <= 0; }

private:
    double limit_;
};

} // namespace korvel::aiger
