#include "package/reordering.h"

#include <bdd.h>

namespace korvel::package {
namespace {

int reorderings = 0;
long positions_tried = 0;
long collected = 0;
std::function<void()> work_check;

void after_collection(int before, bddGbcStat* stat) {
    if (before) return;
    collected += stat->nodes;
    if (work_check) work_check();
}

void after_reordering(int before) {
    if (before) return;
    ++reorderings;
    if (work_check) work_check();
}

// Asked by the package for the size to minimise at every position a
// reordering tries: the nodes in use, as it counts them itself when asked
// nothing. Reorderings make no collections, so this is where their work
// is checked.
int size_while_reordering() {
    ++positions_tried;
    if (work_check) work_check();
    return bdd_getnodenum();
}

int package_method(reorder_method method) {
    switch (method) {
    case reorder_method::sift: return BDD_REORDER_SIFT;
    case reorder_method::sift_converging: return BDD_REORDER_SIFTITE;
    }
    return BDD_REORDER_SIFT;
}

} // namespace

// Last to first, so that each block goes in front of the package's list
// (see block_every_variable).
void block_variables(int size) {
    const int count = bdd_varnum();
    const int whole = count / size * size;
    for (int variable = count - 1; variable >= whole; --variable) bdd_intaddvarblock(variable, variable, BDD_REORDER_FIXED);
    for (int first = whole - size; first >= 0; first -= size)
        bdd_intaddvarblock(first, first + size - 1, BDD_REORDER_FIXED);
}

void reorder_automatically(reorder_method method, int times) {
    bdd_reorder_hook(after_reordering);
    bdd_autoreorder_times(package_method(method), times);
}

// The package tells its hook of automatic reorderings only.
void reorder_now(reorder_method method) {
    bdd_reorder(package_method(method));
    after_reordering(0);
}

void stop_reordering() { bdd_autoreorder(BDD_REORDER_NONE); }

int reorderings_so_far() { return reorderings; }

long nodes_produced() {
    bddStat stats;
    bdd_stats(&stats);
    return stats.produced;
}

long reorder_positions_tried() { return positions_tried; }

long nodes_collected() { return collected; }

std::vector<int> variables_by_level() {
    std::vector<int> variables;
    for (int level = 0; level < bdd_varnum(); ++level) variables.push_back(bdd_level2var(level));
    return variables;
}

void after_package_work(std::function<void()> check) {
    work_check = std::move(check);
    bdd_gbc_hook(after_collection);
    bdd_reorder_probe(size_while_reordering);
}

} // namespace korvel::package
