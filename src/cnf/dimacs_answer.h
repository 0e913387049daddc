#pragma once
// The answer to a CNF in the form SAT solvers and model counters print it:
//
//   s SATISFIABLE                (or s UNSATISFIABLE)
//   v 1 -2 3 ... 0               a model, every variable of the header
//   c s type mc
//   c s log10-estimate 0.477121254719662
//   c s exact arb int 3
//
// The v lines, left out when there is no model, give variable k as k when
// true and -k when false, in number order, wrapped to at most 78
// characters, the last ending in 0. The last three are the model-counting
// competition's lines; a count of 0 has the estimate -inf.

#include <string>
#include <vector>

#include "cnf/output_buffer.h"

namespace korvel::cnf {

struct dimacs_answer {
    bool satisfiable = false;
    std::vector<bool> model;  // the value of variable k at k - 1; empty when unsatisfiable
    std::string count;        // decimal digits
};

void write_answer(output_buffer& out, const dimacs_answer& answer);

} // namespace korvel::cnf
