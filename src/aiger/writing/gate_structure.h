#pragma once
// How the AND gates of a model are written as formulas.
//
// Written as trees, shared gates would be copied once per use, and the copies
// multiply along every path of sharing: exponential in the worst case. So a
// gate read by more than one place gets a variable of its own, defined once
// per formula that needs it, unless its formula has at most inline_bound
// leaves: then it is repeated. Every other gate is written inline, where
// its one reader is. Three ANDs that compute an exclusive or are recognised
// first and count as one gate that reads each of its two inputs once, so an
// XOR chain (an adder's sum bits) does not make its inputs shared.

#include <array>
#include <cstdint>
#include <vector>

#include "aiger/model.h"
#include "aiger/simplifying/cone.h"

namespace korvel::aiger {

class gate_structure {
public:
    // Leaves up to which a shared gate is repeated rather than named. Every
    // named gate is one more state variable, which korvel's transition
    // relation pays for; on the real circuits of bench/README.md, 32 wrote
    // about 1.5 times the text of 8 with half the named gates, and let
    // korvel solve circuits that 8 left unsolved within 10 s.
    static constexpr std::uint32_t inline_bound = 32;

    // roots: every literal that the written formulas use directly.
    gate_structure(const model& m, const std::vector<literal>& roots);

    // lit, or the constant literal (0 or 1) when its gate is constant.
    // Operands come resolved; roots must be resolved by the reader.
    literal resolve(literal lit) const;

    // An AND gate recognised as u0 XOR u1 of two literals.
    bool is_xor(std::uint32_t var) const { return xor_[var]; }
    // The gate's operands: its two inputs, or for an XOR the two literals.
    literal operand(std::uint32_t var, int k) const { return operands_[var][k]; }

    // Gates with a variable of their own.
    bool is_named(std::uint32_t var) const { return named_[var]; }
    std::uint32_t named_count() const { return named_count_; }

    // The named gates that formulas over `roots` need, reached through
    // inline gates and through other named gates; in variable order, so
    // every gate comes after the gates its definition uses.
    std::vector<std::uint32_t> definitions_for(const std::vector<literal>& roots) const;

    // An order of the inputs, latches and named gates for the BDD: depth
    // first from the latches' next-state functions, then from the other
    // roots, each variable after the variables its function reads, and a
    // latch right after the cone of its next state; the rest in file order.
    // Variables that read each other end up close together. Only the
    // inputs and latches that `kept` keeps are placed. A depth-first walk
    // from the property through the latches, each latch before the cone of
    // its next state, solved fewer of the real circuits (bench/README.md).
    std::vector<std::uint32_t> variable_order(const cone& kept) const;

private:
    template <typename Visit>
    void walk(const std::vector<literal>& roots, Visit&& visit) const;

    const model& m_;
    std::vector<literal> roots_;
    std::vector<signed char> constant_;  // -1, or the gate's constant value
    std::vector<char> xor_;
    std::vector<std::array<literal, 2>> operands_;
    std::vector<char> named_;
    std::uint32_t named_count_ = 0;
};

} // namespace korvel::aiger
