#pragma once
// Answers about small models found state by state, for checking the
// engines of --check against them: the shortest depth of a bad state by
// breadth-first search, a trace replayed step by step, and two families of
// small models (random ones, and counters whose bugs lie deeper).

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/answering/witness.h"
#include "aiger/step_values.h"
#include "model_builder.h"

namespace aiger_test {

using korvel::aiger::circuit_trace;
using korvel::aiger::step_values;

inline const std::vector<literal>& properties_of(const model& m) { return m.bad.empty() ? m.outputs : m.bad; }

inline std::vector<bool> bits(std::uint32_t value, std::uint32_t count) {
    std::vector<bool> b(count);
    for (std::uint32_t k = 0; k < count; ++k) b[k] = (value >> k & 1u) != 0;
    return b;
}

inline std::uint32_t number(const std::vector<bool>& b) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < b.size(); ++k) value |= static_cast<std::uint32_t>(b[k]) << k;
    return value;
}

// The first step at which some property can hold, by breadth-first search
// over the latch states, every input at every step; -1 when none can.
inline int shortest_depth(const model& m) {
    std::set<std::uint32_t> seen, frontier;
    for (std::uint32_t s = 0; s < (1u << m.latch_count()); ++s) {
        bool initial = true;
        for (std::uint32_t k = 0; k < m.latch_count(); ++k)
            if (m.latches[k].reset <= 1 && (s >> k & 1u) != m.latches[k].reset) initial = false;
        if (initial) frontier.insert(s);
    }
    for (int depth = 0; !frontier.empty(); ++depth) {
        seen.insert(frontier.begin(), frontier.end());
        std::set<std::uint32_t> next;
        for (std::uint32_t s : frontier) {
            for (std::uint32_t i = 0; i < (1u << m.input_count); ++i) {
                const step_values now(m, bits(i, m.input_count), bits(s, m.latch_count()));
                bool allowed = true;
                for (literal c : m.constraints) allowed = allowed && now(c);
                if (!allowed) continue;
                for (literal p : properties_of(m))
                    if (now(p)) return depth;
                const std::uint32_t after = number(now.next_latches());
                if (!seen.count(after)) next.insert(after);
            }
        }
        frontier = next;
    }
    return -1;
}

// The trace meets the constraints at every step, starts in an initial
// state and ends where a property holds.
inline void expect_replays(const model& m, const circuit_trace& trace) {
    std::vector<bool> latches = trace.first_latches;
    for (std::uint32_t k = 0; k < m.latch_count(); ++k)
        if (m.latches[k].reset <= 1) {
            EXPECT_EQ(latches[k], m.latches[k].reset == 1) << "latch " << k;
        }
    for (std::size_t step = 0; step < trace.inputs.size(); ++step) {
        const step_values now(m, trace.inputs[step], latches);
        for (literal c : m.constraints) EXPECT_TRUE(now(c)) << "step " << step;
        if (step + 1 == trace.inputs.size()) {
            bool bad = false;
            for (literal p : properties_of(m)) bad = bad || now(p);
            EXPECT_TRUE(bad);
        }
        latches = now.next_latches();
    }
}

// A counter of two to four bits, counting when an input (or a gate over
// the inputs and another latch) says so, beside a random latch: bad when it
// shows a target, and sometimes a gate besides. Bugs lie deeper than in
// random models.
inline model counting_model(std::mt19937& rng) {
    builder b;
    auto below = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
    const literal in = b.input(), other = b.input();
    const literal noise = b.latch(below(3));
    std::vector<literal> count;
    for (unsigned k = 2 + below(3); k > 0; --k) count.push_back(b.latch(0));
    b.set_next(noise, b.xor_(noise, other));
    literal enable = below(2) ? in : b.or_(in, b.and_(other, noise));
    for (literal bit : count) {
        b.set_next(bit, b.xor_(bit, enable));
        enable = b.and_(enable, bit);
    }
    literal bad = 1;
    const unsigned target = below(1u << count.size());
    for (std::size_t k = 0; k < count.size(); ++k) bad = b.and_(bad, count[k] ^ static_cast<literal>(~target >> k & 1u));
    if (below(3) == 0) bad = b.and_(bad, noise ^ below(2));
    b.m.bad.push_back(bad);
    if (below(4) == 0) b.m.constraints.push_back(b.or_(in, other));
    b.finish();
    return b.m;
}

inline model some_model(std::mt19937& rng, int k) { return k % 2 ? counting_model(rng) : aiger_test::random_model(rng); }

} // namespace aiger_test
