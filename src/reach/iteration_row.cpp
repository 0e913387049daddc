#include "reach/iteration_row.h"

#include <boost/format.hpp>

#include "formula/exact_count.h"
#include "sat/count_text.h"

namespace sat {

std::string iteration_row(int iteration, const bdd& reached, int variable_count) {
    const assignment_count states(exact_satcount(reached),
                                  power_of_two(bdd_varnum() - variable_count));
    return (boost::format("%5d         %7d         %9s\n") % iteration % bdd_nodecount(reached)
            % count_to_text(states))
        .str();
}

} // namespace sat
