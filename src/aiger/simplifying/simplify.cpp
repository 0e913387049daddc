/*
 * Shrinks a circuit through a chain of rebuilds, each starting from the circuit the last one left.
 * The file is first cut to the cone of its properties and constraints; then constant latches and,
 * if the options ask for it, proved equal signals are replaced; finally constraints that no longer
 * matter are dropped. An image from the file's variables to the current literals is carried
 * through every rebuild, and each replacing step is recorded with the circuit it started from.
 */
#include "aiger/simplifying/simplify.h"

#include "aiger/simplifying/circuit_builder.h"
#include "aiger/simplifying/cone.h"
#include "aiger/simplifying/signal_correspondence.h"
#include "aiger/simplifying/simulation.h"

namespace korvel::aiger {
namespace {

// The image through two rebuilds: from the file to `first`, then on.
void compose(std::vector<literal>& image, const std::vector<literal>& next) {
    for (literal& lit : image)
        if (lit != no_literal) lit = next[variable_of(lit)] == no_literal ? no_literal : next[variable_of(lit)] ^ (lit & 1u);
}

class simplifier {
public:
    simplifier(const model& file, const std::vector<literal>& properties)
        : property_count_(properties.size()) {
        // Properties come first and constraints after them; finish() splits the roots at
        // property_count_ and relies on this order.
        std::vector<literal> roots = properties;
        roots.insert(roots.end(), file.constraints.begin(), file.constraints.end());
        cone file_cone = cone_of(file, roots);
        cone_inputs_ = file.input_count - file_cone.dropped_inputs;
        cone_latches_ = file.latch_count() - file_cone.dropped_latches;
        cone_gates_ = file.and_count() - file_cone.dropped_gates;
        current_ = rebuild(file, no_replacement(file), roots);
        image_ = current_.image;
        count(current_);
    }

    // Latches that never leave their reset value become that value; a
    // constant found may make more gates constant, and so more latches.
    void make_latches_constant() {
        for (;;) {
            const model& m = current_.circuit;
            std::vector<char> constant = constant_latches(m);
            std::vector<literal> replacement = no_replacement(m);
            std::uint32_t found = 0;
            for (std::uint32_t k = 0; k < m.latch_count(); ++k) {
                if (!constant[k]) continue;
                // A reset of 0 or 1 is itself the literal of the constant, so it can stand for the
                // latch as it is.
                replacement[m.latch_variable(k)] = m.latches[k].reset;
                ++found;
            }
            if (found == 0) return;
            summary_.constant_latches += found;
            step(replacement);
        }
    }

    void merge_corresponding_signals(std::uint64_t conflict_limit) {
        const model& m = current_.circuit;
        correspondence found = find_correspondence(m, conflict_limit);
        summary_.correspondence_complete = found.complete;
        summary_.conflicts = found.conflicts;
        std::uint32_t latches = 0, gates = 0;
        for (std::uint32_t var = 1; var <= m.max_variable(); ++var) {
            if (found.replacement[var] == 2 * var) continue;
            if (m.is_latch(var)) ++latches;
            if (m.is_and(var)) ++gates;
        }
        // Nothing merged means no step to record. An induction that ran out of conflicts ends here
        // too, since its replacement is the identity; its conflicts are already in the summary.
        if (latches + gates == 0) return;
        summary_.merged_latches += latches;
        summary_.merged_gates += gates;
        step(found.replacement);
    }

    simplified_circuit finish() {
        // Constraints that always hold say nothing; final states that never
        // occur make every constraint moot.
        std::vector<literal> roots = current_.roots;
        // With no properties at all this stays true, and every constraint is dropped.
        bool never_final = true;
        for (std::size_t k = 0; k < property_count_; ++k) never_final = never_final && roots[k] == 0;
        std::vector<literal> kept(roots.begin(), roots.begin() + static_cast<std::ptrdiff_t>(property_count_));
        if (!never_final)
            for (std::size_t k = property_count_; k < roots.size(); ++k)
                if (roots[k] != 1) kept.push_back(roots[k]);
        if (kept.size() != roots.size()) {
            // Replaces no signal, so it is composed into the image but not recorded in steps_.
            current_ = rebuild(current_.circuit, no_replacement(current_.circuit), kept);
            compose(image_, current_.image);
            count(current_);
        }

        simplified_circuit result;
        result.simplified = true;
        result.circuit = std::move(current_.circuit);
        const std::vector<literal>& final_roots = current_.roots;
        result.properties.assign(final_roots.begin(), final_roots.begin() + static_cast<std::ptrdiff_t>(property_count_));
        result.circuit.constraints.assign(final_roots.begin() + static_cast<std::ptrdiff_t>(property_count_), final_roots.end());
        result.circuit.constraint_names.assign(result.circuit.constraints.size(), {});
        result.image = std::move(image_);
        result.steps = std::make_shared<const std::vector<simplification_step>>(std::move(steps_));
        const model& c = result.circuit;
        summary_.unread_inputs = cone_inputs_ - c.input_count;
        // What is left after the counted causes: of 10 latches in the cone, 2 constant, 3 merged
        // and 4 still present leave 1 unread. The arithmetic is unsigned, so each latch must be
        // counted under one cause only.
        summary_.unread_latches = cone_latches_ - summary_.constant_latches - summary_.merged_latches - c.latch_count();
        summary_.unread_gates = cone_gates_ - summary_.duplicate_gates - summary_.constant_gates - summary_.merged_gates -
                                c.and_count();
        result.summary = summary_;
        return result;
    }

private:
    void step(const std::vector<literal>& replacement) {
        // The old circuit moves into steps_ and is rebuilt from there; current_.roots stays behind
        // and is still in that circuit's literals.
        steps_.push_back({std::move(current_.circuit), replacement});
        current_ = rebuild(steps_.back().circuit, replacement, current_.roots);
        compose(image_, current_.image);
        count(current_);
    }

    void count(const rebuilt_circuit& c) {
        summary_.duplicate_gates += c.duplicate_gates;
        summary_.constant_gates += c.constant_gates;
    }

    std::size_t property_count_;
    std::uint32_t cone_inputs_ = 0, cone_latches_ = 0, cone_gates_ = 0;
    rebuilt_circuit current_;
    std::vector<literal> image_;
    simplification_summary summary_;
    std::vector<simplification_step> steps_;
};

} // namespace

// steps stays null here, unlike in the result of simplify(), where it points to a list that may be
// empty.
simplified_circuit unsimplified(const model& file, const std::vector<literal>& properties) {
    simplified_circuit result;
    result.circuit = file;
    result.properties = properties;
    result.image = no_replacement(file);
    return result;
}

simplified_circuit simplify(const model& file, const std::vector<literal>& properties, const simplify_options& options) {
    simplifier s(file, properties);
    s.make_latches_constant();
    if (options.signal_correspondence) s.merge_corresponding_signals(options.conflict_limit);
    // Must come last, as it moves the circuit, the image and the steps out of the simplifier.
    return s.finish();
}

} // namespace korvel::aiger
