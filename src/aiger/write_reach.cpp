/*
 * Turns an AIGER model into the text of a REACH benchmark: a list of variables and three formulas,
 * for the initial states, the transitions and the final states. One pass picks the property
 * literals, cuts the model down to what they and the constraints depend on, decides which gates
 * get a variable, gives out names and then prints. Each step feeds the next: the cone needs the
 * chosen literals, the gate structure needs the latches that the cone keeps, and the names need
 * the gate structure. A formula is gathered as a list of conjuncts before it is printed, because
 * its outer shape depends on how many there are.
 */
#include "aiger/write_reach.h"

#include <string_view>
#include <vector>

#include "aiger/cone.h"
#include "aiger/expression_writer.h"
#include "aiger/gate_structure.h"
#include "format/identifiers.h"
#include "format/text.h"

namespace korvel::aiger {
namespace {

using korvel::format::comment_text;
using korvel::format::identifier_pool;

// The file name up to its first dot, named as a variable would be.
std::string benchmark_name(const std::string& source_name) {
    // The source name is empty for standard input, as write_comment words it, so there is no stem
    // to take.
    if (source_name.empty()) return "aiger";
    std::string_view stem = korvel::format::file_name(source_name);
    std::size_t dot = stem.find('.');
    // With dot > 0 a stem that begins with a dot is left whole, since cutting there would leave
    // nothing: "adder.v2.aig" becomes "adder", but ".aig" stays as it is.
    if (dot != std::string_view::npos && dot > 0) stem = stem.substr(0, dot);
    return korvel::format::make_identifier(stem);
}

// One conjunct of a written formula.
struct conjunct {
    enum kind_t { expression, definition, next_state, any_of } kind;
    std::uint32_t value;  // literal, gate variable or latch index; unused for any_of
};

// Carries the state of one conversion. The model, the options and the stream are held by reference
// and must outlive the object; selected_, cone_ and names_ are empty until write() fills them, so
// the helpers that read them depend on the order of the steps there.
class reach_file {
public:
    reach_file(const model& m, const conversion_options& options, std::ostream& out)
        : m_(m), options_(options), out_(out) {}

    void write() {
        // Comes first because the cone and the formulas start from selected_, and because a bad
        // choice then throws before any text has gone out.
        choose_properties();
        std::vector<literal> roots = selected_;
        // The constraints are roots beside the properties: they appear in all three formulas, so
        // what they read must be kept and named too.
        roots.insert(roots.end(), m_.constraints.begin(), m_.constraints.end());
        cone_ = options_.whole_model ? whole_model(m_) : cone_of(m_, roots);
        // The next-state functions join the roots only now that the cone is known. A dropped latch
        // is not printed, so counting its function as a reader could give a gate a variable for a
        // second use that is not in the text.
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k)) roots.push_back(m_.latches[k].next);
        gate_structure gates(m_, roots);
        give_names(gates);
        // The writer keeps references to gates and names_, so both must outlive it, and names_
        // must be filled before it prints.
        expression_writer writer(m_, gates, names_);
        std::vector<std::uint32_t> order = gates.variable_order(cone_);

        write_comment(gates);
        out_ << "(benchmark " << benchmark_name(options_.source_name) << "\n  :logic REACH\n  :variables (";
        for (std::size_t k = 0; k < order.size(); ++k) {
            // Ten names go on a line: the break falls before the names with index 10, 20 and so
            // on.
            if (k > 0) out_ << (k % 10 == 0 ? "\n    " : " ");
            out_ << names_[order[k]];
        }
        if (order.empty()) {
            // Without inputs and latches there is no state to speak of, but
            // the format wants at least one variable: a free one that
            // nothing reads.
            identifier_pool pool;
            out_ << pool.claim("no_state");
        }
        out_ << ")\n";

        std::vector<conjunct> initial;
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
            if (!keeps_latch(k)) continue;
            literal own = 2 * m_.latch_variable(k);
            // AIGER lets a latch reset to 0, to 1 or, when it is uninitialised, to its own
            // literal. The last case adds no conjunct, which leaves the latch free at the start.
            // For latch variable 5, own is 10; reset 0 adds literal 11, its negation.
            literal reset = m_.latches[k].reset;
            if (reset == 0) initial.push_back({conjunct::expression, negate(own)});
            if (reset == 1) initial.push_back({conjunct::expression, own});
        }
        // No roots of its own are passed: the conjuncts above are plain latch literals and read no
        // gate, so only the constraints can call for definitions here.
        add_constraints(gates, initial, {});
        write_formula("initial_state", writer, initial);

        std::vector<conjunct> transition;
        // A next_state conjunct holds a latch index, while add_constraints looks for definitions
        // from literals, so the same functions are collected here a second time as literals.
        std::vector<literal> next_states;
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k) {
            if (!keeps_latch(k)) continue;
            transition.push_back({conjunct::next_state, k});
            next_states.push_back(m_.latches[k].next);
        }
        add_constraints(gates, transition, next_states);
        write_formula("transition_relation", writer, transition);

        std::vector<conjunct> final;
        // The size decides, not any_property: a model with a single property gets the bare literal
        // either way, and an or is written for two or more. The list cannot be empty, since
        // choose_properties throws in that case.
        if (selected_.size() == 1) {
            final.push_back({conjunct::expression, selected_[0]});
        } else {
            final.push_back({conjunct::any_of, 0});
        }
        add_constraints(gates, final, selected_);
        write_formula("final_state", writer, final);
        out_ << ")\n";
    }

private:
    // Both tests read cone_, so they mean something only after write() has set it.
    bool keeps_input(std::uint32_t k) const { return cone_.keeps(m_.input_variable(k)); }
    bool keeps_latch(std::uint32_t k) const { return cone_.keeps(m_.latch_variable(k)); }

    // Bad-state properties take precedence, and outputs count as properties only when there are
    // none. The three functions test the same condition so that literals, names and wording come
    // from the same list.
    const std::vector<literal>& properties() const { return m_.bad.empty() ? m_.outputs : m_.bad; }
    const std::vector<std::string>& property_names() const { return m_.bad.empty() ? m_.output_names : m_.bad_names; }
    const char* property_kind() const { return m_.bad.empty() ? "output" : "bad-state property"; }

    void choose_properties() {
        const std::vector<literal>& all = properties();
        if (all.empty()) throw conversion_error("the model has no bad-state property and no output: nothing to check");
        if (options_.any_property) {
            selected_ = all;
            return;
        }
        // The index counts from 0: with three properties, 0 to 2 pass and 3 throws. write_comment
        // later indexes the names with the same number and relies on this test.
        if (options_.property >= all.size())
            throw conversion_error("there is no " + std::string(property_kind()) + " " +
                                   std::to_string(options_.property) + ": the model has " +
                                   std::to_string(all.size()) + ", counted from 0");
        selected_ = {all[options_.property]};
    }

    // Names from the symbol table first, so that the defaults give way.
    void give_names(const gate_structure& gates) {
        // Variables index the vector directly, with slot 0 for the constant. Dropped variables and
        // gates written inline keep an empty string.
        names_.assign(m_.max_variable() + 1, {});
        identifier_pool pool;
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k) && !m_.input_names[k].empty())
                names_[m_.input_variable(k)] = pool.claim(m_.input_names[k]);
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k) && !m_.latch_names[k].empty())
                names_[m_.latch_variable(k)] = pool.claim(m_.latch_names[k]);
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k) && m_.input_names[k].empty())
                names_[m_.input_variable(k)] = pool.claim("i" + std::to_string(k));
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k) && m_.latch_names[k].empty())
                names_[m_.latch_variable(k)] = pool.claim("l" + std::to_string(k));
        // Gates claim their names last, and only those with a variable of their own. The number in
        // the name is file_variable, not the variable index used here.
        for (std::uint32_t k = 0; k < m_.and_count(); ++k) {
            std::uint32_t var = m_.and_variable(k);
            if (gates.is_named(var)) names_[var] = pool.claim("g" + std::to_string(m_.ands[k].file_variable));
        }
    }

    // The constraints and the definitions of the named gates that the
    // formula's own roots and the constraints read.
    void add_constraints(const gate_structure& gates, std::vector<conjunct>& formula, std::vector<literal> roots) {
        // Without its definition a named gate would be a free variable of the formula, and the
        // formula would admit states it should exclude. The roots are taken by value, so appending
        // the constraints leaves the caller's list, such as selected_, unchanged.
        for (literal c : m_.constraints) formula.push_back({conjunct::expression, c});
        roots.insert(roots.end(), m_.constraints.begin(), m_.constraints.end());
        for (std::uint32_t var : gates.definitions_for(roots)) formula.push_back({conjunct::definition, var});
    }

    void write_conjunct(const expression_writer& writer, const conjunct& c) {
        switch (c.kind) {
        case conjunct::expression: writer.write(out_, c.value); break;
        case conjunct::definition: writer.write_definition(out_, c.value); break;
        case conjunct::next_state:
            // The 1 straight after the name marks the next-state copy, while the right side is
            // over current-state names: latch l0 that takes the value of input i0 gives (iff l01
            // i0).
            out_ << "(iff " << names_[m_.latch_variable(c.value)] << "1 ";
            writer.write(out_, m_.latches[c.value].next);
            out_ << ')';
            break;
        case conjunct::any_of:
            out_ << "(or";
            for (literal p : selected_) {
                out_ << ' ';
                writer.write(out_, p);
            }
            out_ << ')';
            break;
        }
    }

    // An empty list is an empty conjunction and holds everywhere, hence true; a model without
    // latches and constraints has such a transition relation. A single conjunct needs no and
    // around it.
    void write_formula(const char* attribute, const expression_writer& writer, const std::vector<conjunct>& parts) {
        out_ << "  :" << attribute << ' ';
        if (parts.empty()) {
            out_ << "true\n";
        } else if (parts.size() == 1) {
            write_conjunct(writer, parts[0]);
            out_ << '\n';
        } else {
            out_ << "(and";
            for (const conjunct& c : parts) {
                out_ << "\n    ";
                write_conjunct(writer, c);
            }
            out_ << ")\n";
        }
    }

    // Reports results of the earlier steps, so it must run after the choice of properties, the
    // cone and the naming.
    void write_comment(const gate_structure& gates) {
        out_ << "; REACH problem written by korvel-aig from the AIGER file "
             << (options_.source_name.empty() ? std::string("on standard input") : comment_text(options_.source_name))
             << "\n; (" << (m_.binary ? "aig" : "aag") << ": " << count(m_.input_count, "input") << ", "
             << count(m_.latch_count(), "latch") << ", " << count(m_.outputs.size(), "output") << ",\n; "
             << count(m_.and_count(), "AND gate") << ", " << count(m_.bad.size(), "bad-state property") << ", "
             << count(m_.constraints.size(), "constraint") << ").\n;\n; Final states: ";
        const std::vector<std::string>& names = property_names();
        if (options_.any_property) {
            out_ << "any of the " << count(selected_.size(), property_kind()) << " is true";
        } else {
            out_ << property_kind() << ' ' << options_.property;
            if (!names[options_.property].empty()) out_ << " \"" << comment_text(names[options_.property]) << '"';
            out_ << " is true";
        }
        out_ << ". A shortest\n"
             << "; path's length is the first step, counted from 0, at which that can happen.\n;\n"
             << "; State variables: " << count(m_.input_count - cone_.dropped_inputs, "input") << ", "
             << count(m_.latch_count() - cone_.dropped_latches, "latch")
             << " and " << count(gates.named_count(), "named AND gate") << "\n"
             << "; (gates read in more than one place, too large to repeat). A state carries\n"
             << "; the input values of the step it starts; the next-state copies of inputs\n"
             << "; and gates are free. A gate is defined, (iff g ...), only in the formulas\n"
             << "; that read it: its value means something in a state that a transition\n"
             << "; leaves or in a final state.\n"
             << "; State counts therefore include every value of the inputs and the gates:\n"
             << "; without constraints, the reachable states number the reachable latch\n"
             << "; states times 2^(inputs + named gates).\n";
        write_cone_note();
        write_name_notes();
    }

    // Picks the plural by the last letter: 2 latches, 2 properties, 2 inputs, and 0 takes the
    // plural as well. The rule suits the words passed in here, and the word must not be empty.
    static std::string count(std::size_t n, std::string_view what) {
        std::string text = std::to_string(n) + " " + std::string(what);
        if (n == 1) return text;
        if (what.back() == 'h') return text + "es";
        if (what.back() == 'y') return text.substr(0, text.size() - 1) + "ies";
        return text + "s";
    }

    void write_cone_note() {
        if (options_.whole_model) {
            out_ << ";\n; Every input, latch and AND gate of the file is kept (--no-cone).\n";
            return;
        }
        out_ << ";\n; Cone of influence: dropped " << count(cone_.dropped_inputs, "input") << ", "
             << count(cone_.dropped_latches, "latch") << " and " << count(cone_.dropped_gates, "AND gate") << "\n"
             << "; that neither the final states nor the constraints depend on, in any\n"
             << "; number of steps; verdict and shortest path length stay those of the file.\n";
    }

    // Where a name had to change to become an identifier, say so.
    void write_name_notes() {
        // Shared by the calls of note, so the heading appears with the first changed name and not
        // at all when the symbols were kept as they are.
        bool first = true;
        auto note = [&](const char* kind, std::uint32_t k, const std::string& symbol, std::uint32_t var) {
            if (symbol.empty() || symbol == names_[var]) return;
            if (first) out_ << ";\n; Symbols written under other names:\n";
            first = false;
            out_ << ";   " << kind << ' ' << k << " \"" << comment_text(symbol) << "\" is " << names_[var] << '\n';
        };
        // Dropped variables are skipped because their entry in names_ is empty, which would look
        // like a changed name.
        for (std::uint32_t k = 0; k < m_.input_count; ++k)
            if (keeps_input(k)) note("input", k, m_.input_names[k], m_.input_variable(k));
        for (std::uint32_t k = 0; k < m_.latch_count(); ++k)
            if (keeps_latch(k)) note("latch", k, m_.latch_names[k], m_.latch_variable(k));
    }

    const model& m_;
    const conversion_options& options_;
    std::ostream& out_;
    std::vector<literal> selected_;
    cone cone_;
    std::vector<std::string> names_;
};

} // namespace

void write_reach(const model& m, const conversion_options& options, std::ostream& out) {
    reach_file file(m, options, out);
    file.write();
}

} // namespace korvel::aiger
