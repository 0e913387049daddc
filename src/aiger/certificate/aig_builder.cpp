/*
 * Nodes are appended to one list, and a node's position is its variable, so literals handed out
 * stay valid while the graph grows. Gates pass through and_of, which folds constants and reuses a
 * gate already made for the same operands. finish() leaves the builder untouched and renumbers the
 * nodes into a model.
 */
#include "aiger/certificate/aig_builder.h"

#include <stdexcept>
#include <utility>

namespace korvel::aiger {

aig_builder::aig_builder() { nodes_.push_back({kind::constant}); }

literal aig_builder::input() {
    nodes_.push_back({kind::input});
    ++inputs_;
    return 2 * static_cast<literal>(nodes_.size() - 1);
}

literal aig_builder::latch(literal reset) {
    nodes_.push_back({kind::latch, 0, reset});
    ++latches_;
    return 2 * static_cast<literal>(nodes_.size() - 1);
}

// May come after gates that read the latch, which lets next-state functions form cycles. A latch
// never given a next value steps to 0.
void aig_builder::set_next(literal latch, literal next) {
    node& n = nodes_.at(variable_of(latch));
    if (n.what != kind::latch || is_negated(latch)) throw std::logic_error("internal error: a next value for no latch");
    n.a = next;
}

literal aig_builder::and_of(literal a, literal b) {
    // Ordering the operands gives both orders one key, and brings a constant into a, where the
    // tests below look: (7, 4) and (4, 7) share a gate.
    if (a > b) std::swap(a, b);
    if (a == 0 || a == negate(b)) return 0;
    if (a == 1 || a == b) return b;
    const std::uint64_t key = (static_cast<std::uint64_t>(a) << 32) | b;
    auto [it, added] = known_.try_emplace(key, 0);
    if (added) {
        nodes_.push_back({kind::gate, a, b});
        ++ands_;
        it->second = 2 * static_cast<literal>(nodes_.size() - 1);
    }
    return it->second;
}

literal aig_builder::equal(literal a, literal b) {
    if (a == b) return 1;
    if (a == negate(b)) return 0;
    return and_of(negate(and_of(a, negate(b))), negate(and_of(negate(a), b)));
}

literal aig_builder::ite(literal s, literal t, literal e) {
    if (t == e) return t;
    return or_of(and_of(s, t), and_of(negate(s), e));
}

literal aig_builder::and_all(const std::vector<literal>& lits) {
    // Balanced, so that no path through the conjunction is long.
    std::vector<literal> level = lits;
    // An empty conjunction is true.
    if (level.empty()) return 1;
    while (level.size() > 1) {
        std::vector<literal> next;
        for (std::size_t k = 0; k + 1 < level.size(); k += 2) next.push_back(and_of(level[k], level[k + 1]));
        // An odd literal moves up unpaired: five shrink to three, two, one.
        if (level.size() % 2) next.push_back(level.back());
        level = std::move(next);
    }
    return level[0];
}

aig_builder::finished aig_builder::finish() const {
    finished out;
    model& m = out.circuit;
    out.image.assign(nodes_.size(), 0);
    m.input_count = inputs_;
    std::uint32_t input = 0, latch = 0, gate = 0;
    // Numbered in a pass of its own, since a latch's next value may be a node made later. With two
    // inputs and one latch, the first gate gets literal 8.
    for (std::size_t var = 1; var < nodes_.size(); ++var) {
        switch (nodes_[var].what) {
        case kind::input: out.image[var] = 2 * (1 + input++); break;
        case kind::latch: out.image[var] = 2 * (1 + inputs_ + latch++); break;
        case kind::gate: out.image[var] = 2 * (1 + inputs_ + latches_ + gate++); break;
        case kind::constant: break;
        }
    }
    m.input_names.assign(inputs_, {});
    for (std::size_t var = 1; var < nodes_.size(); ++var) {
        const node& n = nodes_[var];
        if (n.what == kind::latch) {
            const literal own = out.image[var];
            // An uninitialised latch is written with its own literal as reset, as AIGER has it.
            m.latches.push_back({out(n.a), n.b <= 1 ? n.b : own});
            m.latch_names.emplace_back();
        } else if (n.what == kind::gate) {
            m.ands.push_back({out(n.a), out(n.b), variable_of(out.image[var])});
        }
    }
    return out;
}

} // namespace korvel::aiger
