#pragma once
// A variable order for CNFs that encode a circuit gate by gate (the Tseitin
// encoding of arithmetic and adder circuits), taken from the circuit itself.

#include <optional>
#include <vector>

#include "cnf/cnf_formula.h"

namespace korvel::cnf {

// A gate read back from its clauses: output g = and of literals l1 ... lk
// (k >= 2) is the clause (g or not l1 or ... or not lk) together with the
// clauses (not g or li). An or gate is the same with g and the li negated.
// Only definitions numbered as a circuit generator numbers them count: the
// output above every input. That keeps the gates free of cycles, which
// exactly-one constraints (a or b, not a or not b, ...) would otherwise
// read as.
struct gate {
    int output;               // CNF variable number
    std::vector<int> inputs;  // CNF variable numbers, each below output
};

// Each output's first definition in clause order.
std::vector<gate> gate_definitions(const cnf_formula& formula);

// When gates define at least half of the variables: the variables in
// depth-first order from the circuit's outputs (the gates no other gate
// reads), each gate after its inputs, the input with the larger fan-in
// tree first, then the variables the walk did not meet, in number order.
// The variables of a gate and of its neighbours then stand close, and the
// larger sub-circuit's variables lie above those it meets at a gate, as in
// the classic fan-in orders for circuit BDDs. Otherwise nothing: the
// formula is not read as a circuit.
std::optional<std::vector<int>> circuit_order(const cnf_formula& formula);

} // namespace korvel::cnf
