#pragma once
// Finds a variable order for a korvel problem by rehearsing korvel's work
// with the BDD package's dynamic reordering on, and taking the order the
// package holds at the end.
//
// korvel keeps the order it is given: its reports print node counts under
// that order. A converter chooses the order of the files it writes, and an
// order is best found by measuring. The rehearsal reads the problem as
// korvel reads it, building its BDDs as korvel builds them (a REACH
// problem's initial states, relation parts and final states; a SAT
// problem's formula). For REACH it then computes korvel's fixpoint, forward
// images from the initial states until one meets a final state (as
// `korvel -s 1` stops) or nothing grows, while the package reorders its
// variables whenever the nodes in use have doubled: a state variable's
// current and next copies move together, as one block. A SAT problem is
// reordered once its formula is built.
//
// First, korvel's whole REACH run (fixpoint, shortest path and counts) is
// rehearsed in the order as written, reordering nothing: a problem whose
// run ends within a little work keeps that order, since korvel repeats
// that work fast and sifting would cost more than it could save. Only
// where that plain rehearsal stops at its bound does the package rehearse
// from the start with reordering on.
//
// The rehearsal is bounded in the package's own units, never in seconds,
// so that a problem always gets the same order. It runs in a process of
// its own, which ends where a bound is reached, whatever the package is
// doing, and reports the order the package holds then. A rehearsal that
// fails (the package's memory runs out, say) changes nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "package/reordering.h"

namespace korvel::ordering {

struct rehearsal_budget {
    // The package's work: the nodes it makes, its
    // reorderings' included, the positions its reorderings try for a block
    // and the nodes its garbage collections go through, each counted in
    // nodes made that take about as long. On the real circuits 30 million
    // took 1.5 to 5 seconds (the most on the largest), and the circuits
    // whose order a rehearsal made solvable needed up to 30 million.
    long work = 30000000;
    // The work of the plain rehearsal, in the order as written, counted
    // the same way and spent first. On the real circuits the runs that
    // ended in it needed at most 200,000, and none of the others would
    // have ended within a million; each stop at this bound cost about a
    // quarter of a second.
    long plain_work = 500000;
    // Reorderings: each moves every block through every level.
    int reorderings = 12;
    // Images of the fixpoint.
    int image_steps = 100000;
    // Plain sifting found the orders that solved the most real circuits
    // within 10 s that the static order does not solve: 11, its converging
    // form 7, the package's window permutations 1.
    package::reorder_method method = package::reorder_method::sift;
};

// How the package's work is counted, in nodes made: a position that
// sifting tries took about eight times as long as a node made on the real
// circuits, and a collection went through about eight nodes in the time a
// node is made.
inline constexpr long positions_in_nodes = 8;
inline constexpr long collected_per_node = 8;


struct found_order {
    enum class ending {
        finished,      // the fixpoint, a final state met, or a SAT formula built
        budget_spent,  // nodes produced or image steps
        failed,        // no order: the package's error, or the process died
    };
    ending ended = ending::failed;
    // The problem's declared variables in their new order (empty when
    // failed).
    std::vector<std::string> names;
    int image_steps = 0;
    // Nodes of the largest reached set (of the formula, for SAT).
    long largest_bdd = 0;
    int reorderings = 0;
    long produced_nodes = 0;
    long positions_tried = 0;
    // The rehearsal's own CPU time, user and system.
    double cpu_seconds = 0;
};

found_order rehearse(const std::string& problem, const rehearsal_budget& budget);

} // namespace korvel::ordering
