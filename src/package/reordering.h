#pragma once
// Dynamic reordering, for a pass that finds a variable order by rehearsing
// the work (korvel itself keeps the order it is given). The package moves
// blocks of variables, and tells of its work as it goes, so that the pass
// can bound it in the package's own units.

#include <functional>
#include <vector>

namespace korvel::package {

// The package's ways of reordering that a budget can bound: sifting moves
// each block through all levels and keeps its best place; its converging
// form repeats until nothing improves. (The package's window permutations
// ask no probe for the sizes they compare, so their work goes uncounted;
// on the real circuits they also found fewer good orders: bench/README.md,
// "The variable order found by rehearsal".)
enum class reorder_method { sift, sift_converging };

// Blocks of `size` consecutive variables from the first one on, and one
// block for each variable left over after them; a block's variables keep
// their order and move together (a REACH problem's current and next-state
// copies: size 2).
void block_variables(int size);

// From now on the package reorders by `method` whenever the nodes in use
// have doubled since the last reordering, at most `times` times.
void reorder_automatically(reorder_method method, int times);

// One reordering by `method`, now.
void reorder_now(reorder_method method);

// No more reordering, whatever is left of the times.
void stop_reordering();

// Reorderings so far.
int reorderings_so_far();

// Nodes the package has made since it started.
long nodes_produced();

// Positions that reorderings have tried for their blocks so far: the
// measure of their work besides the nodes they make.
long reorder_positions_tried();

// Nodes that the garbage collections so far have gone through: the
// measure of their work (each goes through the whole node table).
long nodes_collected();

// The variables from the top level down.
std::vector<int> variables_by_level();

// `check` runs after every garbage collection and every reordering, and at
// every position a reordering tries, inside the package's operations: it
// may only read the package's state, or end the process.
void after_package_work(std::function<void()> check);

} // namespace korvel::package
