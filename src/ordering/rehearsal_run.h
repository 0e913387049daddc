#pragma once
// The rehearsal itself (rehearsal.h), in the process forked for it: it
// reports its order on report_fd, one "name N" line per declared variable
// from the top level down, then its figures and how it ended, and exits;
// it exits with a nonzero status where it found no order. Without
// `reorder` it keeps the order as written and stops at budget.plain_work.

#include <string>

#include "ordering/rehearsal.h"

namespace korvel::ordering {

[[noreturn]] void run_rehearsal(const std::string& problem, const rehearsal_budget& budget, bool reorder, int report_fd);

} // namespace korvel::ordering
