/*
 * Writes a model as a REACH benchmark, if asked after a rehearsal that looks for another variable
 * order. The properties are chosen as literals of the file, circuit_to_write() turns the file into
 * the circuit to print, and the reach_file constructor works out cone, gates, names and order, so
 * that printing can be repeated. With reordering on, the problem is printed into a string,
 * rehearsed, and printed again in the order found; layout_of() skips the printing and hands out
 * the variables with the circuit. Two models are in play: file_ serves the remarks about the
 * input, and m_, the circuit inside written_, serves the formulas.
 */
#include "aiger/writing/write_reach.h"

#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "aiger/simplifying/cone.h"
#include "aiger/writing/expression_writer.h"
#include "aiger/writing/gate_structure.h"
#include "format/identifiers.h"
#include "format/text.h"

namespace korvel::aiger {
namespace {

using korvel::format::comment_text;
using korvel::format::identifier_pool;

// The file name up to its first dot, named as a variable would be.
std::string benchmark_name(const std::string& source_name) {
    if (source_name.empty()) return "aiger";
    std::string_view stem = korvel::format::file_name(source_name);
    std::size_t dot = stem.find('.');
    // find gives npos for a stem without a dot, and 0 for one that begins with a dot; in both
    // cases the stem is used whole.
    if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
    return korvel::format::make_identifier(stem);
}

// chosen_literals() indexes this list, while property_kind() and property_names() repeat its
// condition; the three must agree, or the comment would name a property other than the one
// written.
const std::vector<literal>& file_properties(const model& file) { return file.bad.empty() ? file.outputs : file.bad; }

const char* property_kind(const model& file) { return file.bad.empty() ? "output" : "bad-state property"; }

// One conjunct of a written formula.
struct conjunct {
    // The kind decides what the number beside it means: 6 in an expression is the positive literal
    // of variable 3, while 6 in a definition is gate variable 6.
    enum kind_t { expression, definition, next_state, any_of } kind;
    std::uint32_t value;  // literal, gate variable or latch index; unused for any_of
};

// The constructor does the analysis, and write() then changes nothing but the stream pointer, so
// it can be called more than once. take_order() belongs between two writes. layout() must be the
// last call, because it moves the circuit away. The file's model and the options are held by
// reference and must outlive the object.
class reach_file {
public:
    // The initialisers run in the order in which the members are declared, and each uses earlier
    // ones: selected_ feeds file_cone_, written_ must be in place before m_ refers to the circuit
    // inside it, and gate_roots() reads m_, roots_ and cone_. Moving a declaration would read a
    // member before it is built. A copy of the object would still refer to the circuit of the one
    // it was copied from.
    reach_file(const model& file, const conversion_options& options, simplified_circuit written)
        : file_(file), options_(options), selected_(chosen_literals(file, options)),
          file_cone_(options.whole_model ? whole_model(file) : cone_of(file, with_constraints(file, selected_))),
          written_(std::move(written)),
          m_(written_.circuit), roots_(with_constraints(m_, written_.properties)),
          cone_(options.whole_model ? whole_model(m_) : cone_of(m_, roots_)),
          gates_(m_, gate_roots()) {
        // Naming needs the finished gates_, since only gates with a variable of their own get a
        // name.
        give_names();
        order_ = gates_.variable_order(cone_);
    }

    // The placeholder is not counted, so a problem without state gives 0.
    std::size_t variable_count() const { return order_.size(); }

    // Declares the variables in the order of the rehearsal's names, where
    // they are the problem's.
    void take_order(const ordering::found_order& found) {
        // Stored before the checks below, so that write_order_note() can tell a rehearsal whose
        // order was refused from one that did not take place.
        found_ = found;
        rehearsed_ = true;
        // The new order is taken whole or not at all: the names must be a permutation of the
        // present ones. The count is tested here and the names one by one below, where erasing a
        // match makes a repeated name fail. For the variables x, y and z, the list x, x, y has the
        // right length but is refused at the second x.
        if (found.names.size() != order_.size()) return;
        std::unordered_map<std::string, std::uint32_t> by_name;
        for (std::uint32_t var : order_) by_name.emplace(names_[var], var);
        // Built aside, so that a return from the loop leaves order_ as it was.
        std::vector<std::uint32_t> order;
        for (const std::string& name : found.names) {
            auto it = by_name.find(name);
            if (it == by_name.end()) return;
            order.push_back(it->second);
            by_name.erase(it);
        }
        order_ = std::move(order);
        reordered_ = true;
    }

    // names and variables are parallel lists: the entries at one position belong together, in the
    // order in which write() declares them.
    problem_layout layout() {
        problem_layout layout;
        for (std::uint32_t var : order_) {
            layout.names.push_back(names_[var]);
            layout.variables.push_back(var);
        }
        // Variable 0 is the constant and cannot occur in order_, so it can stand beside the
        // placeholder, which has no variable in the circuit.
        if (order_.empty()) {
            layout.names.push_back(placeholder_name());
            layout.variables.push_back(0);
        }
        // After this m_ refers to a circuit that has been moved from, so nothing that reads m_ may
        // be called on this object any more.
        layout.written = std::move(written_);
        return layout;
    }

    void write(std::ostream& out) {
        // The helpers print through this pointer, so it must be set before the first of them runs.
        // Each call replaces it, which lets one object write first to a string and then to the
        // real output.
        out_ = &out;
        expression_writer writer(m_, gates_, names_);
        write_comment();
        out << "(benchmark " << benchmark_name(options_.source_name) << "\n  :logic REACH\n  :variables (";
        for (std::size_t k = 0; k < order_.size(); ++k) {
            // The separator precedes a name, so none is left over after the last one; index 0 gets
            // none, and index 10 starts the second line.
            if (k > 0) out << (k % 10 == 0 ? "\n    " : " ");
            out << names_[order_[k]];
        }
        if (order_.empty()) out << placeholder_name();
        out << ")\n";

        std::vector<conjunct> initial;
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
            if (!keeps_latch(k)) continue;
            literal own = 2 * m_.latch_variable(k);
            // A reset that is neither 0 nor 1, in AIGER the latch's own literal, leaves the latch
            // unconstrained. With own 14, reset 1 adds 14 itself and reset 0 adds 15.
            literal reset = m_.latches[k].reset;
            if (reset == 0) initial.push_back({conjunct::expression, negate(own)});
            if (reset == 1) initial.push_back({conjunct::expression, own});
        }
        // The constraints are part of the initial formula too, so a start that breaks one is
        // excluded. Their gates are the only ones to define, as a latch literal reads none.
        add_constraints(initial, {});
        write_formula("initial_state", writer, initial);

        std::vector<conjunct> transition;
        std::vector<literal> next_states;
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
            if (!keeps_latch(k)) continue;
            // The index is stored, not the function, because write_conjunct() needs both the
            // latch's name and its next literal.
            transition.push_back({conjunct::next_state, k});
            next_states.push_back(m_.latches[k].next);
        }
        add_constraints(transition, next_states);
        write_formula("transition_relation", writer, transition);

        std::vector<conjunct> final;
        // These are literals of the written circuit. Simplification may have turned one into the
        // constant 0, and the formula then reads false.
        if (properties().size() == 1) {
            final.push_back({conjunct::expression, properties()[0]});
        } else {
            final.push_back({conjunct::any_of, 0});
        }
        // The properties are passed as roots as well, so that the named gates they read are
        // defined inside this formula.
        add_constraints(final, properties());
        write_formula("final_state", writer, final);
        out << ")\n";
    }

private:
    // Takes the model as an argument because the constructor uses it for both, first for the file
    // while m_ is not yet bound.
    static std::vector<literal> with_constraints(const model& m, std::vector<literal> roots) {
        roots.insert(roots.end(), m.constraints.begin(), m.constraints.end());
        return roots;
    }

    // Every literal that the written formulas read: the final states, the
    // constraints and the kept latches' next-state functions.
    std::vector<literal> gate_roots() const {
        // Runs while gates_ is being built, so it may read only members declared before that one.
        // Dropped latches are left out, since their functions are not printed and must not count
        // as readers of a gate.
        std::vector<literal> roots = roots_;
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k)) roots.push_back(m_.latches[k].next);
        return roots;
    }

    // Without inputs and latches there is no state to speak of, but the
    // format wants at least one variable: a free one that nothing reads.
    static std::string placeholder_name() {
        // A fresh pool on each call gives the same name each time, so layout() and write() agree.
        identifier_pool pool;
        return pool.claim("no_state");
    }

    bool keeps_input(std::uint32_t k) const { return cone_.keeps(m_.input_variable(k)); }
    bool keeps_latch(std::uint32_t k) const { return cone_.keeps(m_.latch_variable(k)); }

    // The chosen properties as the written circuit's literals.
    const std::vector<literal>& properties() const { return written_.properties; }

    // Taken from file_ because options_.property, the index used with it, counts the file's list
    // and not the chosen literals in written_.
    const std::vector<std::string>& property_names() const {
        return file_.bad.empty() ? file_.output_names : file_.bad_names;
    }

    // Names from the symbol table first, so that the defaults give way.
    // Defaults count inputs and latches as the file does.
    void give_names() {
        // Sized by the highest variable of the written circuit, since variables are the index.
        // What stays empty has no name to print: the constant, dropped variables and inline gates.
        names_.assign(m_.max_variable() + 1, {});
        identifier_pool pool;
        // Inputs claim before latches and symbols before defaults, so the order of these loops
        // settles who keeps a name that two of them want. A latch with the symbol i0 claims it
        // before the default for input 0 is made.
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k) && !m_.input_names[k].empty())
                names_[m_.input_variable(k)] = pool.claim(m_.input_names[k]);
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k) && !m_.latch_names[k].empty())
                names_[m_.latch_variable(k)] = pool.claim(m_.latch_names[k]);
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k) && m_.input_names[k].empty())
                names_[m_.input_variable(k)] = pool.claim("i" + std::to_string(m_.input_in_file(k)));
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k) && m_.latch_names[k].empty())
                names_[m_.latch_variable(k)] = pool.claim("l" + std::to_string(m_.latch_in_file(k)));
        for (std::uint32_t k = 0; k < m_.and_count(); ++k) {
            std::uint32_t var = m_.and_variable(k);
            // An inline gate is printed as its body, so it needs no name and takes none from the
            // pool.
            if (gates_.is_named(var)) names_[var] = pool.claim("g" + std::to_string(m_.ands[k].file_variable));
        }
    }

    // The constraints and the definitions of the named gates that the
    // formula's own roots and the constraints read.
    void add_constraints(std::vector<conjunct>& formula, std::vector<literal> roots) {
        for (literal c : m_.constraints) formula.push_back({conjunct::expression, c});
        // The constraints join the roots before the search because they may read named gates
        // themselves. A gate that both a property and a constraint reach is still defined once, as
        // the walk visits a gate a single time.
        roots.insert(roots.end(), m_.constraints.begin(), m_.constraints.end());
        for (std::uint32_t var : gates_.definitions_for(roots)) formula.push_back({conjunct::definition, var});
    }

    void write_conjunct(const expression_writer& writer, const conjunct& c) {
        switch (c.kind) {
        case conjunct::expression: writer.write(*out_, c.value); break;
        case conjunct::definition: writer.write_definition(*out_, c.value); break;
        // The left side is the latch's name with 1 appended, its next-state copy; the function on
        // the right is written over the current state.
        case conjunct::next_state:
            *out_ << "(iff " << names_[m_.latch_variable(c.value)] << "1 ";
            writer.write(*out_, m_.latches[c.value].next);
            *out_ << ')';
            break;
        case conjunct::any_of:
            *out_ << "(or";
            for (literal p : properties()) {
                *out_ << ' ';
                writer.write(*out_, p);
            }
            *out_ << ')';
            break;
        }
    }

    void write_formula(const char* attribute, const expression_writer& writer, const std::vector<conjunct>& parts) {
        *out_ << "  :" << attribute << ' ';
        // With no conjunct there is nothing to require, so the formula is true. The branch for one
        // conjunct avoids an and with a single operand.
        if (parts.empty()) {
            *out_ << "true\n";
        } else if (parts.size() == 1) {
            write_conjunct(writer, parts[0]);
            *out_ << '\n';
        } else {
            *out_ << "(and";
            for (const conjunct& c : parts) {
                *out_ << "\n    ";
                write_conjunct(writer, c);
            }
            *out_ << ")\n";
        }
    }

    // The counts in the heading describe the file, those of the state variables the written
    // circuit after its own cone. The two differ once simplification has removed something.
    void write_comment() {
        *out_ << "; REACH problem written by korvel-aig from the AIGER file "
             << (options_.source_name.empty() ? std::string("on standard input") : comment_text(options_.source_name))
             << "\n; (" << (file_.binary ? "aig" : "aag") << ": " << count(file_.input_count, "input") << ", "
             << count(file_.latch_count(), "latch") << ", " << count(file_.outputs.size(), "output") << ",\n; "
             << count(file_.and_count(), "AND gate") << ", " << count(file_.bad.size(), "bad-state property") << ", "
             << count(file_.constraints.size(), "constraint") << ").\n;\n; Final states: ";
        const std::vector<std::string>& names = property_names();
        if (options_.any_property) {
            *out_ << "any of the " << count(selected_.size(), property_kind(file_)) << " is true";
        } else {
            *out_ << property_kind(file_) << ' ' << options_.property;
            // The index was checked in chosen_literals(), which the constructor calls. The names
            // list must have an entry for each property, empty where there is no symbol.
            if (!names[options_.property].empty()) *out_ << " \"" << comment_text(names[options_.property]) << '"';
            *out_ << " is true";
        }
        *out_ << ". A shortest\n"
             << "; path's length is the first step, counted from 0, at which that can happen.\n;\n"
             << "; State variables: " << count(m_.input_count - cone_.dropped_inputs, "input") << ", "
             << count(m_.latch_count() - cone_.dropped_latches, "latch")
             << " and " << count(gates_.named_count(), "named AND gate") << "\n"
             << "; (gates read in more than one place, too large to repeat). A state carries\n"
             << "; the input values of the step it starts; the next-state copies of inputs\n"
             << "; and gates are free. A gate is defined, (iff g ...), only in the formulas\n"
             << "; that read it: its value means something in a state that a transition\n"
             << "; leaves or in a final state.\n"
             << "; State counts therefore include every value of the inputs and the gates:\n"
             << "; without constraints, the reachable states number the reachable latch\n"
             << "; states times 2^(inputs + named gates).\n";
        write_cone_note();
        write_simplification_note();
        write_order_note();
        write_name_notes();
    }

    // Covers the nouns used in this class by their last letter: latch takes es, property changes
    // to properties, the others take s. what must have at least one letter.
    static std::string count(std::size_t n, std::string_view what) {
        std::string text = std::to_string(n) + " " + std::string(what);
        if (n == 1) return text;
        if (what.back() == 'h') return text + "es";
        if (what.back() == 'y') return text.substr(0, text.size() - 1) + "ies";
        return text + "s";
    }

    // The numbers come from file_cone_, the cone of the file as read, and not from cone_, which is
    // taken of the written circuit. What simplification removed is thus reported in its own note
    // and not as a drop of the cone.
    void write_cone_note() {
        if (options_.whole_model) {
            *out_ << ";\n; Every input, latch and AND gate of the file is kept (--no-cone).\n";
            return;
        }
        *out_ << ";\n; Cone of influence: dropped " << count(file_cone_.dropped_inputs, "input") << ", "
             << count(file_cone_.dropped_latches, "latch") << " and " << count(file_cone_.dropped_gates, "AND gate")
             << "\n"
             << "; that neither the final states nor the constraints depend on, in any\n"
             << "; number of steps; verdict and shortest path length stay those of the file.\n";
    }

    void write_simplification_note() {
        if (!written_.simplified) return;
        const simplification_summary& s = written_.summary;
        *out_ << ";\n; Simplified (--no-simplify writes the cone as it stands):\n"
              << ";   AND gates that repeat another or an operand: " << s.duplicate_gates << "\n"
              << ";   AND gates that are constant:                 " << s.constant_gates << "\n"
              << ";   latches that never leave their reset value:  " << s.constant_latches << "\n"
              << ";   latches merged into an equivalent signal:    " << s.merged_latches << "\n"
              << ";   AND gates merged into an equivalent signal:  " << s.merged_gates << "\n"
              << ";   no longer read: " << count(s.unread_inputs, "input") << ", "
              << count(s.unread_latches, "latch") << " and " << count(s.unread_gates, "AND gate") << "\n"
              << "; Merged signals are equal, or opposite, in every reachable state under\n"
              << "; every input (found by simulation, proved by induction with a SAT solver),\n"
              << "; so the final states and the constraints see the same reachable behaviour:\n"
              << "; verdict and shortest path length stay those of the file.\n";
        if (!s.correspondence_complete)
            *out_ << "; The induction stopped at its limit of SAT conflicts before a fixpoint:\n"
                  << "; no signal was merged.\n";
        // Literal 0 is the constant false. The final states are empty only when each chosen
        // property is 0, so a single other literal clears the flag: 0 and 0 print the note, 0 and
        // 8 do not.
        bool never_final = true;
        for (literal p : properties()) never_final = never_final && p == 0;
        if (never_final)
            *out_ << "; The simplification proved that no reachable state is final: the final\n"
                  << "; states are false.\n";
    }

    // The tests build on one another: found_ holds a result only once rehearsed_ is set, and its
    // counts describe the order in use only once reordered_ is set too.
    void write_order_note() {
        *out_ << ";\n; Variable order: ";
        if (!rehearsed_) {
            *out_ << "static, depth first along the next-state functions.\n";
            return;
        }
        // take_order() has set rehearsed_ but returned early, because the names it was given did
        // not match the problem's. The static order is still in place.
        if (!reordered_) {
            *out_ << "static, depth first along the next-state functions: the rehearsal\n"
                  << "; of korvel's fixpoint with the BDD package's reordering failed.\n";
            return;
        }
        // reordered_ says only that the names were matched. The number of reorderings is what
        // tells a new order from the static one, so it is tested separately.
        if (found_.reorderings == 0) {
            *out_ << "static, depth first along the next-state functions,\n"
                  << "; kept because korvel's whole run, rehearsed in it, ended at once\n"
                  << "; (" << found_.produced_nodes << " nodes made).\n";
            return;
        }
        // Affects the last line of the figures only; the order is used whether or not the budget
        // ran out.
        const bool spent = found_.ended == ordering::found_order::ending::budget_spent;
        *out_ << "as the BDD package held it after rehearsing korvel's\n"
              << "; fixpoint with its sifting on (--no-reorder writes the static order):\n"
              << ";   image steps rehearsed: " << found_.image_steps << "\n"
              << ";   largest reached set:   " << found_.largest_bdd << " nodes\n"
              << ";   reorderings:           " << found_.reorderings << "\n"
              << ";   nodes made:            " << found_.produced_nodes << "\n"
              << ";   positions tried:       " << found_.positions_tried << "\n"
              << (spent ? ";   the rehearsal's budget ran out first.\n" : ";   the rehearsal ended.\n")
              << "; The order changes korvel's node counts and speed, not the verdict or the\n"
              << "; length of a shortest path.\n";
    }

    // Where a name had to change to become an identifier, say so.
    void write_name_notes() {
        // Captured by reference, so the heading is printed once, before the first symbol that
        // differs from its name.
        bool first = true;
        auto note = [&](const char* kind, std::uint32_t k, const std::string& symbol, std::uint32_t var) {
            if (symbol.empty() || symbol == names_[var]) return;
            if (first) *out_ << ";\n; Symbols written under other names:\n";
            first = false;
            *out_ << ";   " << kind << ' ' << k << " \"" << comment_text(symbol) << "\" is " << names_[var] << '\n';
        };
        // k finds the name and the variable in the written circuit, while the number shown is the
        // one the input has in the file, where a reader would look it up.
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k)) note("input", m_.input_in_file(k), m_.input_names[k], m_.input_variable(k));
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k)) note("latch", m_.latch_in_file(k), m_.latch_names[k], m_.latch_variable(k));
    }

    const model& file_;
    const conversion_options& options_;
    std::vector<literal> selected_;  // the file's literals
    // Serves the cone note alone; the formulas follow cone_.
    cone file_cone_;
    simplified_circuit written_;
    // Refers into written_ and so must stay declared after it.
    const model& m_;  // the circuit written
    std::vector<literal> roots_;
    cone cone_;
    gate_structure gates_;
    std::vector<std::string> names_;
    std::vector<std::uint32_t> order_;
    // Set with each rehearsal result, whereas reordered_ follows only when its names were
    // accepted; reordered_ alone cannot occur.
    bool rehearsed_ = false;
    bool reordered_ = false;
    ordering::found_order found_;
    // Null until write() sets it, so the printing helpers must not be called from elsewhere.
    std::ostream* out_ = nullptr;
};

} // namespace

// Throws for a model without properties or an index out of range: with two properties, 0 and 1 are
// accepted and 2 is refused. The reach_file constructor calls it too, so a bad choice ends the
// conversion before any output.
std::vector<literal> chosen_literals(const model& file, const conversion_options& options) {
    const std::vector<literal>& all = file_properties(file);
    if (all.empty()) throw conversion_error("the model has no bad-state property and no output: nothing to check");
    if (options.any_property) return all;
    if (options.property >= all.size())
        throw conversion_error("there is no " + std::string(property_kind(file)) + " " +
                               std::to_string(options.property) + ": the model has " + std::to_string(all.size()) +
                               ", counted from 0");
    return {all[options.property]};
}

simplified_circuit circuit_to_write(const model& file, const conversion_options& options) {
    const std::vector<literal> properties = chosen_literals(file, options);
    // whole_model overrides simplify, because a simplified circuit could lack gates that the cone
    // note then claims are kept.
    if (options.simplify && !options.whole_model) return simplify(file, properties, options.simplification);
    return unsimplified(file, properties);
}

void write_reach(const model& file, const conversion_options& options, std::ostream& out) {
    // The rehearsal's result is dropped here; a caller who wants it uses the overload that takes
    // the circuit.
    write_reach(file, options, circuit_to_write(file, options), out);
}

// written must come from the same file and options: the comment is built from the file's
// properties, the final states from those in written. The result is empty when no rehearsal took
// place.
std::optional<ordering::found_order> write_reach(const model& file, const conversion_options& options,
                                                 simplified_circuit written, std::ostream& out) {
    reach_file problem(file, options, std::move(written));
    std::optional<ordering::found_order> found;
    // Fewer than two variables have just one order, so there is nothing to rehearse.
    if (options.reorder && problem.variable_count() > 1) {
        std::ostringstream static_order;
        problem.write(static_order);
        found = ordering::rehearse(static_order.str(), options.rehearsal);
        // The order may be refused, in which case the second write keeps the static one and says
        // so. The result is returned either way.
        problem.take_order(*found);
    }
    problem.write(out);
    return found;
}

problem_layout layout_of(const model& file, const conversion_options& options) {
    return layout_of(file, options, circuit_to_write(file, options));
}

problem_layout layout_of(const model& file, const conversion_options& options, simplified_circuit written) {
    reach_file problem(file, options, std::move(written));
    // The circuit may be moved out here because the object is not used again.
    return problem.layout();
}

} // namespace korvel::aiger
