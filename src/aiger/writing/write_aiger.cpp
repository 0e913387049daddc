/*
 * Serialises a model in one forward pass: header, inputs, latches, property literals, gates,
 * names, comments. Both forms share that path and differ in what they leave implicit and in how
 * gates are encoded. Nothing is buffered, so the order of the writes is the file's layout.
 */
#include "aiger/writing/write_aiger.h"

#include <stdexcept>
#include <utility>

namespace korvel::aiger {
namespace {

// The strict size test means a name that is nothing but the ending does not match.
bool ends_with(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The binary form's unsigned numbers: seven bits a byte, low bits first,
// the high bit set in every byte but the last.
void put_number(std::ostream& out, std::uint32_t x) {
    // 300 goes out as 0xac 0x02; 0 skips the loop and still takes one byte.
    while (x & ~0x7fu) {
        out.put(static_cast<char>((x & 0x7fu) | 0x80u));
        x >>= 7;
    }
    out.put(static_cast<char>(x));
}

void put_names(std::ostream& out, char kind, const std::vector<std::string>& names) {
    // k counts unnamed entries too, so a printed index stays the signal's position.
    for (std::size_t k = 0; k < names.size(); ++k)
        if (!names[k].empty()) out << kind << k << ' ' << names[k] << '\n';
}

} // namespace

bool form_of_name(const std::string& name, aiger_form& form) {
    if (ends_with(name, ".aag")) {
        form = aiger_form::ascii;
        return true;
    }
    if (ends_with(name, ".aig")) {
        form = aiger_form::binary;
        return true;
    }
    return false;
}

void write_aiger(const model& m, aiger_form form, const std::vector<std::string>& comments, std::ostream& out) {
    const bool binary = form == aiger_form::binary;
    out << (binary ? "aig " : "aag ") << m.max_variable() << ' ' << m.input_count << ' ' << m.latch_count() << ' '
        << m.outputs.size() << ' ' << m.and_count();
    // Header fields are positional, so one non-empty list makes both counts appear.
    if (!m.bad.empty() || !m.constraints.empty()) out << ' ' << m.bad.size() << ' ' << m.constraints.size();
    out << '\n';
    if (!binary)
        for (std::uint32_t k = 0; k < m.input_count; ++k) out << 2 * m.input_variable(k) << '\n';
    for (std::uint32_t k = 0; k < m.latch_count(); ++k) {
        // In the binary form a latch's position implies its literal.
        if (!binary) out << 2 * m.latch_variable(k) << ' ';
        out << m.latches[k].next;
        if (m.latches[k].reset != 0) out << ' ' << m.latches[k].reset;
        out << '\n';
    }
    for (const std::vector<literal>* lits : {&m.outputs, &m.bad, &m.constraints})
        for (literal lit : *lits) out << lit << '\n';
    for (std::uint32_t k = 0; k < m.and_count(); ++k) {
        const literal lhs = 2 * m.and_variable(k);
        literal rhs0 = m.ands[k].rhs0, rhs1 = m.ands[k].rhs1;
        // Larger operand first keeps both differences below non-negative: gate 10 over 4 and 7 is
        // stored as 3, 3.
        if (rhs0 < rhs1) std::swap(rhs0, rhs1);
        // The binary form has no room for a gate that reads a later one.
        if (rhs0 >= lhs) throw std::logic_error("internal error: an AND gate reads a gate after it");
        if (binary) {
            put_number(out, lhs - rhs0);
            put_number(out, rhs0 - rhs1);
        } else {
            out << lhs << ' ' << rhs0 << ' ' << rhs1 << '\n';
        }
    }
    put_names(out, 'i', m.input_names);
    put_names(out, 'l', m.latch_names);
    put_names(out, 'o', m.output_names);
    put_names(out, 'b', m.bad_names);
    put_names(out, 'c', m.constraint_names);
    // Must come last: a line holding only "c" ends the symbol table, while constraint names read
    // "c0 ...".
    if (!comments.empty()) {
        out << "c\n";
        for (const std::string& line : comments) out << line << '\n';
    }
}

} // namespace korvel::aiger
