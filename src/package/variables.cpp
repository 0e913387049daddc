#include "package/variables.h"

#include <algorithm>

#include <bdd.h>

// The package's reference stack, which its public header leaves out.
extern "C" int* bddrefstack;

namespace korvel::package {

// The package makes its reference stack anew whenever the count grows, and
// leaves in it whatever the allocator had there. Its recursive operations
// reserve a slot on the stack before the recursive call whose result goes
// into it, and a garbage collection during that call marks the unwritten
// slot as a node: a leftover value past the node table is then read and
// marked out of bounds. Cleared, an unwritten slot reads as the constant
// false.
void set_variable_count(int count) {
    bdd_setvarnum(count);
    if (bddrefstack != nullptr) std::fill_n(bddrefstack, 2 * bdd_varnum() + 4, 0);
}

// The package appends a block by walking (recursively) to the end of its
// list, so blocking the variables first to last is quadratic in their
// number: 0.7 s of a run over 16,000 variables. Blocked last to first, each
// block goes in front: the same list, one step a block.
void block_every_variable() {
    for (int variable = bdd_varnum() - 1; variable >= 0; --variable) bdd_intaddvarblock(variable, variable, 1);
}

} // namespace korvel::package
