/*
 * Assembles AIGER circuits in memory, so that tests need no file to get one. A literal is twice
 * its variable, plus one when negated; inputs take the first variables, latches the next and gates
 * the rest, and each call that adds one hands back its literal for later calls to use.
 * random_model() draws inputs and latches first, then gates, then next states and properties, and
 * ends with finish(), which sizes the name lists to match.
 */
#pragma once
// Small models built in code for the converter's tests.

#include <random>
#include <vector>

#include "aiger/model.h"

namespace aiger_test {

using korvel::aiger::literal;
using korvel::aiger::model;

// Builds gates one at a time over literals that already exist.
struct builder {
    model m;
    literal input() {
        ++m.input_count;
        m.input_names.emplace_back();
        return 2 * m.input_count;
    }
    // The number comes from the counts at this moment, so all inputs must be added first: with one
    // input, the first latch is 2 * (1 + 1) = 4. A reset above 1 asks for an open start and is
    // replaced by the latch's own literal.
    literal latch(literal reset = 0) {
        m.latches.push_back({0, reset});
        m.latch_names.emplace_back();
        literal own = 2 * (m.input_count + m.latch_count());
        if (reset > 1) m.latches.back().reset = own;
        return own;
    }
    // With two inputs, literal 8 is latch 8 / 2 - 1 - 2 = 1.
    void set_next(literal latch_lit, literal next) { m.latches[latch_lit / 2 - 1 - m.input_count].next = next; }
    literal and_(literal a, literal b) {
        m.ands.push_back({a, b, m.max_variable() + 1});
        return 2 * m.max_variable();
    }
    literal or_(literal a, literal b) { return korvel::aiger::negate(and_(korvel::aiger::negate(a), korvel::aiger::negate(b))); }
    literal xor_(literal a, literal b) {
        return and_(korvel::aiger::negate(and_(a, b)), korvel::aiger::negate(and_(korvel::aiger::negate(a), korvel::aiger::negate(b))));
    }
    literal mux(literal s, literal t, literal e) { return or_(and_(s, t), and_(korvel::aiger::negate(s), e)); }
    void finish() {
        m.output_names.assign(m.outputs.size(), {});
        m.bad_names.assign(m.bad.size(), {});
        m.constraint_names.assign(m.constraints.size(), {});
    }
};

// Inputs and latches must be added before any gate (the model's numbering).
inline model random_model(std::mt19937& rng) {
    builder b;
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    std::vector<literal> pool = {0};
    for (unsigned k = below(4); k > 0; --k) pool.push_back(b.input());
    std::vector<literal> latches;
    for (unsigned k = 1 + below(4); k > 0; --k) {
        literal resets[] = {0, 1, 2};
        latches.push_back(b.latch(resets[below(3)]));
        pool.push_back(latches.back());
    }
    // Flipping the low bit negates, so the pool's 0 also serves as constant 1.
    auto pick = [&] { return pool[below(static_cast<unsigned>(pool.size()))] ^ below(2); };
    for (unsigned k = below(25); k > 0; --k) {
        unsigned shape = below(10);
        if (shape < 2) {
            pool.push_back(b.xor_(pick(), pick()));
        } else if (shape < 3) {
            pool.push_back(b.mux(pick(), pick(), pick()));
        } else {
            pool.push_back(b.and_(pick(), pick()));
        }
    }
    for (literal l : latches) b.set_next(l, pick());
    std::vector<literal>& properties = below(4) == 0 ? b.m.outputs : b.m.bad;
    for (unsigned k = 1 + below(2); k > 0; --k) properties.push_back(pick());
    if (below(3) == 0) b.m.constraints.push_back(pick());
    b.finish();
    return b.m;
}

} // namespace aiger_test
