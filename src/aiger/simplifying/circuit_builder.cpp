/*
 * Copies the part of a circuit that the roots reach into a new model, merging gates and folding
 * constants on the way. The cone marks what is read, then kept inputs and latches get their new
 * numbers, then gates are walked in ascending order through a hash table. Next-state functions and
 * roots are translated last. Each stage reads and extends the same image table, so the order of
 * the stages matters.
 */
#include "aiger/simplifying/circuit_builder.h"

#include <unordered_map>

#include "aiger/simplifying/cone.h"
#include "aiger/simplifying/simplify.h"

namespace korvel::aiger {
namespace {

class gate_table {
public:
    explicit gate_table(model& m) : m_(m) {}

    // The literal of a AND b: a constant, an operand, an existing gate or a
    // new one, in that order of preference.
    literal conjoin(literal a, literal b, std::uint32_t file_variable, rebuilt_circuit& counts) {
        // Ordering the pair gives a AND b and b AND a one key. It also puts a constant operand in
        // a, so the tests below look for constants there alone.
        if (a > b) std::swap(a, b);
        if (a == 0 || a == negate(b)) {
            ++counts.constant_gates;
            return 0;
        }
        if (a == 1) {
            if (b == 1) {
                ++counts.constant_gates;
                return 1;
            }
            ++counts.duplicate_gates;
            return b;
        }
        if (a == b) {
            ++counts.duplicate_gates;
            return a;
        }
        std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
        // The 0 is a placeholder, overwritten below once the new gate has been appended and has a
        // number.
        auto [it, added] = known_.try_emplace(key, 0);
        if (!added) {
            ++counts.duplicate_gates;
            return it->second;
        }
        m_.ands.push_back({a, b, file_variable});
        it->second = 2 * m_.and_variable(m_.and_count() - 1);
        return it->second;
    }

private:
    model& m_;
    std::unordered_map<std::uint64_t, literal> known_;
};

} // namespace

std::vector<literal> no_replacement(const model& m) {
    std::vector<literal> identity(m.max_variable() + 1);
    for (std::uint32_t var = 0; var <= m.max_variable(); ++var) identity[var] = 2 * var;
    return identity;
}

rebuilt_circuit rebuild(const model& m, const std::vector<literal>& replacement, const std::vector<literal>& roots) {
    // The sign of the reading literal carries over: if variable 5 is replaced by literal 7,
    // literal 11 (not 5) resolves to 7 ^ 1 = 6.
    auto resolve = [&](literal lit) { return replacement[variable_of(lit)] ^ (lit & 1u); };

    // What the roots read, through the replacement.
    const std::vector<char> read = cone_of(m, roots, &replacement).kept;

    rebuilt_circuit result;
    model& out = result.circuit;
    out.binary = m.binary;
    result.image.assign(m.max_variable() + 1, no_literal);
    result.image[0] = 0;
    std::vector<std::uint32_t> kept_latches;
    for (std::uint32_t k = 0; k < m.input_count; ++k) {
        if (!read[m.input_variable(k)]) continue;
        out.input_origin.push_back(m.input_in_file(k));
        out.input_names.push_back(m.input_names[k]);
        ++out.input_count;
    }
    for (std::uint32_t k = 0; k < m.latch_count(); ++k)
        if (read[m.latch_variable(k)]) kept_latches.push_back(k);
    // Input and latch counts are both settled before the new model is first asked for a variable
    // number, so no number rests on a count still growing.
    out.latches.resize(kept_latches.size());
    for (std::uint32_t k = 0, kept = 0; k < m.input_count; ++k)
        if (read[m.input_variable(k)]) result.image[m.input_variable(k)] = 2 * out.input_variable(kept++);
    for (std::uint32_t n = 0; n < kept_latches.size(); ++n) {
        std::uint32_t k = kept_latches[n];
        result.image[m.latch_variable(k)] = 2 * out.latch_variable(n);
        out.latch_origin.push_back(m.latch_in_file(k));
        out.latch_names.push_back(m.latch_names[k]);
        literal reset = m.latches[k].reset;
        // A reset of 0 or 1 is kept. Any other value becomes the latch's own new literal, which is
        // how AIGER writes an uninitialized latch.
        out.latches[n].reset = reset <= 1 ? reset : 2 * out.latch_variable(n);
    }

    auto image_of = [&](literal lit) {
        literal target = result.image[variable_of(resolve(lit))];
        // The marker must pass through untouched: flipping its low bit would make it a different
        // value that no longer compares equal to no_literal.
        return target == no_literal ? no_literal : target ^ (resolve(lit) & 1u);
    };
    // Gates in order, so that operands and replacements come first.
    gate_table gates(out);
    for (std::uint32_t var = 1; var <= m.max_variable(); ++var) {
        if (replacement[var] != 2 * var) {
            result.image[var] = image_of(2 * var);
        } else if (m.is_and(var) && read[var]) {
            const and_gate& g = m.gate(var);
            result.image[var] = gates.conjoin(image_of(g.rhs0), image_of(g.rhs1), g.file_variable, result);
        }
    }
    // A next-state function may name a gate of any number, so this waits until the gates have
    // their images.
    for (std::uint32_t n = 0; n < kept_latches.size(); ++n)
        out.latches[n].next = image_of(m.latches[kept_latches[n]].next);
    for (literal root : roots) result.roots.push_back(image_of(root));
    return result;
}

} // namespace korvel::aiger
