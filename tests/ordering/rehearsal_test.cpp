// Rehearsals on problems whose good orders are known: pairs of variables
// that must be equal, declared all firsts before all seconds, which only
// an order that puts each pair together keeps small.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ordering/rehearsal.h"

namespace {

using korvel::ordering::found_order;
using korvel::ordering::rehearse;
using korvel::ordering::rehearsal_budget;

// Builds a REACH and a SAT problem from ten pairs of names and checks the variable order that
// rehearse finds for them, along with how the rehearsal ended. The two lists match by index:
// firsts[k] and seconds[k] form a pair, and both the problem texts and the checks rely on that. In
// the declared order the partners stand ten places apart, so a test that wants them adjacent
// passes only if the order has really changed. The budgets decide which way a rehearsal goes:
// plain, with reordering, or cut short.
const std::vector<std::string> firsts = {"pa", "pb", "pc", "pd", "pe", "pf", "pg", "ph", "pi", "pj"};
const std::vector<std::string> seconds = {"qa", "qb", "qc", "qd", "qe", "qf", "qg", "qh", "qi", "qj"};

std::vector<std::string> declared() {
    std::vector<std::string> names = firsts;
    names.insert(names.end(), seconds.begin(), seconds.end());
    return names;
}

// Writes one term per pair: with iff and empty suffixes, (and (iff pa qa) (iff pb qb) and so on.
std::string conjunction(const char* connective, const char* suffix_first, const char* suffix_second,
                        bool swapped = false) {
    std::string text = "(and";
    for (std::size_t k = 0; k < firsts.size(); ++k)
        text += std::string(" (") + connective + " " + firsts[k] + suffix_first + " " +
                (swapped ? seconds[k] : seconds[k]) + suffix_second + ")";
    return text + ")";
}

// Equal pairs from the start, swapped at every step, never unequal: the
// fixpoint runs to its end.
std::string reach_problem() {
    std::string variables;
    for (const std::string& name : declared()) variables += " " + name;
    // The suffix 1 marks the next state: pa takes the old value of qa and qa that of pa. Equal
    // pairs stay equal, so the first image adds no state.
    std::string relation = "(and";
    for (std::size_t k = 0; k < firsts.size(); ++k)
        relation += " (iff " + firsts[k] + "1 " + seconds[k] + ") (iff " + seconds[k] + "1 " + firsts[k] + ")";
    relation += ")";
    std::string unequal = "(or";
    for (std::size_t k = 0; k < firsts.size(); ++k) unequal += " (xor " + firsts[k] + " " + seconds[k] + ")";
    unequal += ")";
    return "(benchmark pairs\n  :logic REACH\n  :variables (" + variables.substr(1) + ")\n  :initial_state " +
           conjunction("iff", "", "") + "\n  :transition_relation " + relation + "\n  :final_state " + unequal +
           "\n)\n";
}

std::string sat_problem() {
    std::string variables;
    for (const std::string& name : declared()) variables += " " + name;
    return "(benchmark pairs\n  :logic SAT\n  :variables (" + variables.substr(1) + ")\n  :formula " +
           conjunction("iff", "", "") + "\n)\n";
}

// A name that is missing gets names.size(), one past the last position.
std::size_t position(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// Catches lost, doubled and foreign names, which the distances between partners do not show by
// themselves.
void expect_permutation_of_declared(const found_order& found) {
    std::vector<std::string> sorted = found.names, expected = declared();
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

void expect_pairs_together(const found_order& found) {
    for (std::size_t k = 0; k < firsts.size(); ++k) {
        const std::size_t p = position(found.names, firsts[k]), q = position(found.names, seconds[k]);
        // Either partner may come first. The larger minus the smaller keeps the unsigned
        // difference from wrapping round.
        EXPECT_EQ(std::max(p, q) - std::min(p, q), 1u) << firsts[k];
    }
}

// Rehearsals with reordering from the start: the problems here are small
// enough to end at once in the order as written.
rehearsal_budget sifting() {
    rehearsal_budget budget;
    budget.plain_work = 0;
    return budget;
}

// With the default budget the plain rehearsal reaches the end by itself, so no reordering may
// happen and the declared order must come back untouched.
TEST(rehearsal, a_problem_that_ends_at_once_keeps_its_order) {
    for (const std::string& problem : {reach_problem(), sat_problem()}) {
        const found_order found = rehearse(problem, {});
        ASSERT_EQ(found.ended, found_order::ending::finished);
        EXPECT_EQ(found.names, declared());
        EXPECT_EQ(found.reorderings, 0);
    }
}

TEST(rehearsal, a_reach_problem_gets_its_pairs_together) {
    const found_order found = rehearse(reach_problem(), sifting());
    ASSERT_EQ(found.ended, found_order::ending::finished);
    expect_permutation_of_declared(found);
    expect_pairs_together(found);
    // One image is enough to see that nothing new is reached; see the relation in reach_problem().
    EXPECT_EQ(found.image_steps, 1);
    EXPECT_GE(found.reorderings, 1);
    // The same problem, the same order.
    EXPECT_EQ(rehearse(reach_problem(), sifting()).names, found.names);
}

// One unit of plain work is too little to finish. Running into that bound must not count as a
// spent budget: the rehearsal goes on with reordering and still ends as finished.
TEST(rehearsal, a_plain_rehearsal_stopped_at_its_bound_hands_over_to_sifting) {
    rehearsal_budget budget;
    budget.plain_work = 1;
    const found_order found = rehearse(reach_problem(), budget);
    ASSERT_EQ(found.ended, found_order::ending::finished);
    EXPECT_GE(found.reorderings, 1);
    expect_pairs_together(found);
}

TEST(rehearsal, a_sat_problem_gets_its_pairs_together) {
    const found_order found = rehearse(sat_problem(), sifting());
    ASSERT_EQ(found.ended, found_order::ending::finished);
    expect_permutation_of_declared(found);
    expect_pairs_together(found);
}

TEST(rehearsal, a_spent_budget_still_gives_an_order) {
    rehearsal_budget tiny = sifting();
    // With so little work the search may stop before any pair has met, so the names are checked
    // for completeness but not for their places.
    tiny.work = 1;
    const found_order found = rehearse(reach_problem(), tiny);
    EXPECT_EQ(found.ended, found_order::ending::budget_spent);
    expect_permutation_of_declared(found);

    // Without a single image step the pairs must already be together, so the order has to come
    // from the work done before the first image.
    rehearsal_budget no_images = sifting();
    no_images.image_steps = 0;
    const found_order early = rehearse(reach_problem(), no_images);
    EXPECT_EQ(early.ended, found_order::ending::budget_spent);
    expect_pairs_together(early);
}

// The text breaks off after the logic. Unlike a spent budget, which still hands over an order, a
// failure leaves the names empty.
TEST(rehearsal, a_problem_korvel_refuses_gives_no_order) {
    const found_order found = rehearse("(benchmark broken\n  :logic REACH\n", {});
    EXPECT_EQ(found.ended, found_order::ending::failed);
    EXPECT_TRUE(found.names.empty());
}

} // namespace
