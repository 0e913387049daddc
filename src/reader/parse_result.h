#pragma once
// The problem record: everything a problem file says, as finished BDDs.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <bdd.h>

#include "formula/bdd_builder.h"

namespace sat {

// Filled only through its actions, which the grammar calls in file order.
// Formulas are built on the operand stack while they are read; no syntax
// tree exists. The record holds BDD references, so it must be destroyed
// while the BDD package is still running.
class parse_result {
public:
    std::deque<bdd> operands;
    bdd_builder builder;
    std::vector<std::string> pending_names;
    std::string logic;
    bdd formula = bddfalse;
    bdd initial_state = bddfalse;
    // The transition relation is the conjunction of these parts: the
    // operands of a top-level and, kept apart so that a solver need not
    // build the whole relation; any other formula is one part.
    std::vector<bdd> transition_parts;
    // The final states, kept in parts the same way: a solver that only
    // meets them with small sets need not build their conjunction.
    std::vector<bdd> final_parts;
    bool has_formula = false;
    bool has_initial_state = false;
    bool has_transition_relation = false;
    bool has_final_state = false;
    // Called once the variables are laid out, before any formula is
    // built; korvel sets nothing here, a rehearsal that reorders the
    // package's variables sets up their blocks.
    std::function<void()> after_layout;

    parse_result() = default;
    parse_result(const parse_result&) = delete;
    parse_result& operator=(const parse_result&) = delete;

    void set_logic(const std::string& name);
    void declare_variable(const std::string& name);
    // Lays the pending names out as BDD variables, one copy each for "SAT",
    // two copies and a spare for anything else, and sizes the package.
    void layout_variables();

    void push_atom(const std::string& name);
    void apply_not();
    // The depth of the operand stack, taken when an and, or or xor clause
    // opens: its operands are the entries pushed above it.
    std::size_t operand_depth() const;
    // Replace the entries from position first up, the operands of one
    // clause, by their combination.
    void apply_and(std::size_t first);
    void apply_or(std::size_t first);
    void apply_xor(std::size_t first);
    void apply_implies();
    void apply_iff();
    // Always raises: the connective is recognised but not supported.
    void apply_if_then_else();

    // The formula begins: an and clause at its top level keeps its
    // operands apart, and they are conjoined as parts (conjoin_parts).
    void begin_formula();
    void set_formula();
    void set_initial_state();
    // The relation's or the final states' formula begins: an and clause at
    // its top level keeps its operands apart as its parts.
    void begin_transition_relation();
    void set_transition_relation();
    void begin_final_state();
    void set_final_state();

    // Raises a runtime error when the logic lacks a formula it needs, or
    // when a REACH initial or final state depends on a next-state variable.
    void validate() const;

    // The conjunction of the relation's parts, built on each call.
    bdd whole_transition_relation() const;
    // The conjunction of the final states' parts, built on each call.
    bdd whole_final_state() const;

private:
    // Where a formula kept in parts begins on the operand stack, while it
    // is read.
    static constexpr std::size_t no_parts = static_cast<std::size_t>(-1);
    std::size_t parts_start = no_parts;
    // An and clause that began there has put a stand-in on the stack and
    // kept its operands here. If it is the formula's top level, they
    // become its parts; if an enclosing formula takes it as an operand, it
    // is combined then, as any and clause is.
    std::vector<bdd> pending_parts;
    bool parts_pending = false;
    void combine_pending_parts();
    void begin_parts();
    // The formula just read, as its parts.
    std::vector<bdd> take_parts();

    bdd pop();
    void apply_binary(bdd (*make)(bdd, bdd));
    void apply_all(std::size_t first, bdd (*make)(bdd, bdd));
    void take_top(bdd& slot, bool& flag);
};

} // namespace sat
