#pragma once
// Opens a solver's protected state to the tests.

#include "reach/reach_algorithm.h"

template <class Solver>
struct solver_probe : Solver {
    using Solver::Solver;
    using Solver::current_cube;
    using Solver::final_state;
    using Solver::initial_state;
    using Solver::iteration;
    using Solver::next_cube;
    using Solver::reached;
    using Solver::transition_relation;
};
