#include "reader/parse_result.h"

#include <iterator>
#include <map>
#include <stdexcept>

#include "formula/conjoin_parts.h"
#include "formula/operand_order.h"
#include "formula/variable_support.h"
#include "package/variables.h"

namespace sat {

void parse_result::set_logic(const std::string& name) { logic = name; }

void parse_result::declare_variable(const std::string& name) { pending_names.push_back(name); }

void parse_result::layout_variables() {
    const int n = static_cast<int>(pending_names.size());
    if (logic == "SAT") {
        builder.variables = variable_map(pending_names);
        korvel::package::set_variable_count(n);
    } else {
        variable_map current, next;
        current.reserve(pending_names.size());
        next.reserve(pending_names.size());
        for (int k = 0; k < n; ++k) {
            current.add(pending_names[k], 2 * k);
            next.add(pending_names[k], 2 * k + 1);
        }
        builder.variables0 = current;
        builder.variables = std::move(current);
        builder.variables1 = std::move(next);
        // One spare variable after all pairs, used by no name.
        korvel::package::set_variable_count(2 * n + 1);
    }
    pending_names.clear();
    if (after_layout) after_layout();
}

void parse_result::push_atom(const std::string& name) { operands.push_back(builder.atom(name)); }

bdd parse_result::pop() {
    if (parts_pending && operands.size() - 1 == parts_start) combine_pending_parts();
    bdd top = operands.back();
    operands.pop_back();
    return top;
}

void parse_result::apply_not() { operands.push_back(bdd_builder::make_not(pop())); }

// b is the operand read last, a the one before it; the order matters for implies.
void parse_result::apply_binary(bdd (*make)(bdd, bdd)) {
    bdd b = pop();
    bdd a = pop();
    operands.push_back(make(a, b));
}

std::size_t parse_result::operand_depth() const { return operands.size(); }

// The result does not depend on the order of the operands, but the cost of
// building it does, and files list them in whatever order their writer met
// them.
void parse_result::apply_all(std::size_t first, bdd (*make)(bdd, bdd)) {
    if (parts_pending && first <= parts_start) combine_pending_parts();
    if (first == parts_start && make == &bdd_builder::make_and) {
        pending_parts.assign(std::make_move_iterator(operands.begin() + static_cast<std::ptrdiff_t>(first)),
                             std::make_move_iterator(operands.end()));
        operands.resize(first);
        operands.push_back(bddtrue);
        parts_pending = true;
        return;
    }
    if (operands.size() - first == 1) return;
    std::vector<bdd> clause(std::make_move_iterator(operands.begin() + static_cast<std::ptrdiff_t>(first)),
                            std::make_move_iterator(operands.end()));
    operands.resize(first);
    operands.push_back(combine_operands(std::move(clause), make));
}

void parse_result::apply_and(std::size_t first) { apply_all(first, &bdd_builder::make_and); }
void parse_result::apply_or(std::size_t first) { apply_all(first, &bdd_builder::make_or); }
void parse_result::apply_xor(std::size_t first) { apply_all(first, &bdd_builder::make_xor); }
void parse_result::apply_implies() { apply_binary(&bdd_builder::make_implies); }
void parse_result::apply_iff() { apply_binary(&bdd_builder::make_iff); }

void parse_result::apply_if_then_else() {
    pop();
    pop();
    pop();
    throw std::runtime_error("The operation if_then_else is not implemented!");
}

void parse_result::take_top(bdd& slot, bool& flag) {
    flag = true;
    slot = pop();
}

void parse_result::set_initial_state() { take_top(initial_state, has_initial_state); }
void parse_result::combine_pending_parts() {
    operands[parts_start] = combine_operands(std::move(pending_parts), &bdd_builder::make_and);
    pending_parts.clear();
    parts_pending = false;
}

void parse_result::begin_parts() {
    parts_start = operands.size();
    parts_pending = false;
}

std::vector<bdd> parse_result::take_parts() {
    std::vector<bdd> parts;
    if (parts_pending) {
        parts = std::move(pending_parts);
        pending_parts.clear();
        parts_pending = false;
        operands.pop_back();
    } else {
        parts.assign(1, pop());
    }
    parts_start = no_parts;
    return parts;
}

void parse_result::begin_formula() { begin_parts(); }

void parse_result::set_formula() {
    has_formula = true;
    formula = conjoin_parts(take_parts());
}

void parse_result::begin_transition_relation() { begin_parts(); }

void parse_result::set_transition_relation() {
    has_transition_relation = true;
    transition_parts = take_parts();
}

void parse_result::begin_final_state() { begin_parts(); }

void parse_result::set_final_state() {
    has_final_state = true;
    final_parts = take_parts();
}

bdd parse_result::whole_transition_relation() const {
    return transition_parts.empty() ? bddfalse : combine_operands(transition_parts, &bdd_builder::make_and);
}

bdd parse_result::whole_final_state() const {
    return final_parts.empty() ? bddfalse : combine_operands(final_parts, &bdd_builder::make_and);
}

namespace {

// The name of the lowest next-state variable that set depends on, written
// as its name followed by "1"; empty when it depends on current-state
// variables only.
std::string first_next_state_variable(const bdd& set, const variable_map& next) {
    const std::vector<bool> depends = variables_tested(set);
    for (const auto& [number, name] : next.by_index())
        if (depends[static_cast<std::size_t>(number)]) return name + "1";
    return std::string();
}

// Whether some part depends on a next-state variable: in time of the
// parts' sizes, however many variables there are.
bool any_tests_next_state_variable(const std::vector<bdd>& parts, const variable_map& next) {
    std::vector<bool> is_next;
    for (const auto& [number, name] : next.by_index()) {
        if (static_cast<std::size_t>(number) >= is_next.size()) is_next.resize(static_cast<std::size_t>(number) + 1);
        is_next[static_cast<std::size_t>(number)] = true;
    }
    for (const bdd& part : parts)
        for (const int variable : variables_tested_list(part))
            if (static_cast<std::size_t>(variable) < is_next.size() && is_next[static_cast<std::size_t>(variable)])
                return true;
    return false;
}

} // namespace

void parse_result::validate() const {
    if (logic == "SAT") {
        if (!has_formula) throw std::runtime_error("no formula defined!");
    } else if (logic == "REACH") {
        if (!has_initial_state) throw std::runtime_error("no initial state defined!");
        if (!has_transition_relation) throw std::runtime_error("no transition relation defined!");
        if (!has_final_state) throw std::runtime_error("no final state defined!");
        // A state set lives on the current-state copies; the solver would
        // merge a next-state copy into them and report a wrong answer.
        const std::string in_initial = first_next_state_variable(initial_state, builder.variables1);
        if (!in_initial.empty())
            throw std::runtime_error("initial state depends on next-state variable " + in_initial + "!");
        // A conjunction can lose a dependence that a part has (x1 and not
        // x1), so the whole final state is built only where a part shows
        // one, and named from the whole.
        const std::string in_final = any_tests_next_state_variable(final_parts, builder.variables1)
                                         ? first_next_state_variable(whole_final_state(), builder.variables1)
                                         : std::string();
        if (!in_final.empty())
            throw std::runtime_error("final state depends on next-state variable " + in_final + "!");
    }
}

} // namespace sat
