/*
 * Turns the bytes of an AIGER file into a model, or throws format_error at the first thing it
 * cannot accept. One cursor passes over the bytes from front to back: the header first, then the
 * sections of the chosen form, then the symbol table. The binary form is numbered as the model
 * needs it, so its gates go straight into the model. The ASCII form may use a variable before
 * defining it and may list gates in any order, so its literals are kept with their line numbers
 * and renumbered after the whole file is read.
 */
#include "aiger/reading/read_aiger.h"

#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvel::aiger {
namespace {

// Variables stay below 2^31 so that every literal fits 32 bits.
constexpr std::uint64_t max_variable_limit = (std::uint64_t{1} << 31) - 1;

// Counts as the header line gives them; optional ones left off the line stay 0. Once read_header
// returns, max_variable is at most 2^31 - 1 and inputs + latches + ands does not exceed it, so
// those three can be narrowed to 32 bits without loss.
struct header {
    bool binary = false;
    std::uint64_t max_variable = 0;
    std::uint64_t inputs = 0, latches = 0, outputs = 0, ands = 0;
    std::uint64_t bad = 0, constraints = 0, justice = 0, fairness = 0;
};

// Walks the file line by line in the text parts and byte by byte in the
// binary AND section, and words every error with its position.
class cursor {
public:
    // Only references are kept, so the bytes and the name must outlive the cursor and also the
    // views that next_line hands out.
    cursor(const std::string& bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    bool at_end() const { return pos_ >= bytes_.size(); }
    std::size_t line() const { return line_; }

    // The next line without its line end (a carriage return before the line
    // feed is dropped too); the last line may lack the line feed.
    std::string_view next_line(const char* expected) {
        line_start_ = pos_;
        ++line_;
        if (at_end()) fail("unexpected end of file: expected " + std::string(expected));
        std::size_t end = bytes_.find('\n', pos_);
        std::size_t next = end == std::string::npos ? bytes_.size() : end + 1;
        if (end == std::string::npos) end = bytes_.size();
        pos_ = next;
        std::string_view text(bytes_.data() + line_start_, end - line_start_);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
    }

    // Byte-wise reading of the binary section: positions are offsets from
    // then on, lines no longer mean anything.
    void enter_binary() { binary_ = true; }
    // No value means the end of the file, which keeps it apart from a byte of value 0. The offset
    // of the byte is remembered for fail.
    std::optional<unsigned char> next_byte() {
        if (at_end()) return std::nullopt;
        byte_offset_ = pos_;
        return static_cast<unsigned char>(bytes_[pos_++]);
    }
    std::size_t offset() const { return pos_; }

    // How many of `count` items, each at least `bytes` long, the rest of the
    // file can hold: room to reserve before a header's counts are proven.
    std::size_t room_for(std::uint64_t count, std::size_t bytes) const {
        // pos_ never passes the size, so the subtraction cannot wrap. With 10 bytes left and items
        // of 2 bytes, a header claiming a million items reserves room for 5. The result is only a
        // hint: a last line without its line feed may add one item more, and the vector then
        // grows.
        std::uint64_t room = (bytes_.size() - pos_) / bytes;
        return static_cast<std::size_t>(count < room ? count : room);
    }

    // An error at the line just read (or, in the binary part, at the byte).
    [[noreturn]] void fail(const std::string& message) const {
        if (binary_) fail_at_offset(binary_line_offset(), message);
        throw format_error(name_ + ":" + std::to_string(line_) + ": " + message);
    }
    [[noreturn]] void fail_at_line(std::size_t line, const std::string& message) const {
        throw format_error(name_ + ":" + std::to_string(line) + ": " + message);
    }
    [[noreturn]] void fail_at_offset(std::size_t offset, const std::string& message) const {
        throw format_error(name_ + ": offset " + std::to_string(offset) + ": " + message);
    }

private:
    // Bytes and lines both move forward, so the larger offset is the more recent read: the last
    // byte inside the gates, the start of the line in the symbol table after them.
    std::size_t binary_line_offset() const { return line_start_ > byte_offset_ ? line_start_ : byte_offset_; }

    const std::string& bytes_;
    const std::string& name_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    std::size_t line_start_ = 0;
    std::size_t byte_offset_ = 0;
    bool binary_ = false;
};

// Runs of spaces and tabs count as one separator, and those at either end yield nothing: "  6 2 "
// gives "6" and "2", a blank line gives no tokens. The tokens are views into the text, not copies.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

// Makes a token from the file printable for a message. Bytes outside printable ASCII become '?';
// the cast to unsigned matters because a plain char may be negative for bytes from 128 up.
std::string quoted(std::string_view token) {
    std::string text = "'";
    for (char c : token) {
        auto byte = static_cast<unsigned char>(c);
        text += byte >= 32 && byte < 127 ? c : '?';
    }
    return text + "'";
}

// Takes decimal digits only, so a sign or a stray letter is an error, while leading zeros are
// accepted. The what text names the number in the message.
std::uint64_t parse_number(const cursor& at, std::string_view token, const char* what) {
    if (token.empty()) at.fail(std::string("expected ") + what);
    std::uint64_t value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') at.fail(std::string("expected ") + what + ", found " + quoted(token));
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the value before a multiplication is at most 2^32 - 1 and
        // ten times that plus 9 stays far inside 64 bits. A long string of digits therefore cannot
        // wrap round to a small number.
        if (value > std::numeric_limits<std::uint32_t>::max())
            at.fail(std::string(what) + " " + std::string(token) + " is too large");
    }
    return value;
}

// The tokens of the next line, which must number between min and max.
std::vector<std::string_view> line_tokens(cursor& at, const char* expected, std::size_t min, std::size_t max) {
    std::vector<std::string_view> tokens = split(at.next_line(expected));
    if (tokens.size() < min || tokens.size() > max)
        at.fail("expected " + std::string(expected) + " (" + std::to_string(min) +
                (min == max ? "" : " to " + std::to_string(max)) + " numbers), found " +
                std::to_string(tokens.size()));
    return tokens;
}

header read_header(cursor& at) {
    std::vector<std::string_view> tokens = split(at.next_line("the header 'aag M I L O A' or 'aig M I L O A'"));
    // All counts start at 0 and the form at ASCII, so a header with just the five required numbers
    // needs no further handling.
    header h;
    if (tokens.empty() || (tokens[0] != "aag" && tokens[0] != "aig"))
        at.fail("not an AIGER file: the header must begin with 'aag' or 'aig'");
    h.binary = tokens[0] == "aig";
    if (tokens.size() < 6 || tokens.size() > 10)
        at.fail("the header needs five to nine numbers: M I L O A [B C J F]");
    static const char* const names[] = {"maximum variable index M", "input count I", "latch count L",
                                        "output count O", "AND gate count A", "bad-state count B",
                                        "constraint count C", "justice count J", "fairness count F"};
    // Runs parallel to names: token i fills entry i - 1. The limit of 10 tokens above keeps the
    // index at 8 or less, the last entry of both arrays.
    std::uint64_t* fields[] = {&h.max_variable, &h.inputs, &h.latches, &h.outputs, &h.ands,
                               &h.bad, &h.constraints, &h.justice, &h.fairness};
    for (std::size_t i = 1; i < tokens.size(); ++i) *fields[i - 1] = parse_number(at, tokens[i], names[i - 1]);
    if (h.max_variable > max_variable_limit)
        at.fail("maximum variable index " + std::to_string(h.max_variable) + " is too large");
    // Each count was held below 2^32 by parse_number, so this 64-bit sum cannot overflow.
    std::uint64_t defined = h.inputs + h.latches + h.ands;
    // The binary form leaves no gaps in its numbering: "aig 5 2 1 1 2" passes because 2 + 1 + 2 =
    // 5. The ASCII form may leave variables unused, so there the sum only has to stay within M.
    if (h.binary && defined != h.max_variable)
        at.fail("in the binary form M must equal I + L + A (" + std::to_string(defined) + "), found " +
                std::to_string(h.max_variable));
    if (defined > h.max_variable)
        at.fail("I + L + A (" + std::to_string(defined) + ") exceeds the maximum variable index " +
                std::to_string(h.max_variable));
    if (h.justice > 0)
        at.fail("justice properties are not supported: they ask about infinite runs, not about reachable states");
    if (h.fairness > 0)
        at.fail("fairness constraints are not supported: they ask about infinite runs, not about reachable states");
    return h;
}

// A literal of the file: at most 2M + 1.
literal parse_literal(const cursor& at, const header& h, std::string_view token, const char* what) {
    // With M at most 2^31 - 1, the largest literal 2M + 1 is at most 2^32 - 1, which is why the
    // cast below loses nothing.
    std::uint64_t value = parse_number(at, token, what);
    if (value > 2 * h.max_variable + 1)
        at.fail(std::string(what) + " " + std::to_string(value) + " exceeds the largest literal " +
                std::to_string(2 * h.max_variable + 1));
    return static_cast<literal>(value);
}

// A literal that defines a variable: even and not the constant.
literal parse_definition(const cursor& at, const header& h, std::string_view token, const char* what) {
    literal lit = parse_literal(at, h, token, what);
    if (is_negated(lit)) at.fail(std::string(what) + " " + std::to_string(lit) + " is negated (odd)");
    if (lit == 0) at.fail(std::string(what) + " 0 is the constant false");
    return lit;
}

// Own is the latch's literal in the numbering of the file. A reset equal to it means that the
// latch starts with no fixed value. As own is at least 2, it can't be confused with the constants
// 0 and 1.
literal parse_reset(const cursor& at, const header& h, std::string_view token, literal own) {
    literal reset = parse_literal(at, h, token, "reset value");
    if (reset != 0 && reset != 1 && reset != own)
        at.fail("reset value " + std::to_string(reset) + " of latch " + std::to_string(own) +
                " must be 0, 1 or the latch's own literal");
    return reset;
}

// Outputs, bad-state properties and constraints: one literal per line.
struct literal_line {
    literal lit;
    std::size_t line;
};

// The line of each literal is kept because the ASCII form finds out only after reading the gates
// whether its variable is defined, and must then still name the right line.
std::vector<literal_line> read_literal_lines(cursor& at, const header& h, std::uint64_t count, const char* what) {
    std::vector<literal_line> lits;
    // The shortest line is one digit and a line feed, hence 2 bytes.
    lits.reserve(at.room_for(count, 2));
    for (std::uint64_t k = 0; k < count; ++k) {
        std::vector<std::string_view> tokens = line_tokens(at, what, 1, 1);
        lits.push_back({parse_literal(at, h, tokens[0], what), at.line()});
    }
    return lits;
}

// Drops the line numbers for the binary form, which has no later check to report: with M = I + L +
// A, any literal up to 2M + 1 belongs to the constant or to a defined variable.
std::vector<literal> plain(const std::vector<literal_line>& lits) {
    std::vector<literal> out;
    out.reserve(lits.size());
    for (const literal_line& l : lits) out.push_back(l.lit);
    return out;
}

// Must run before read_symbols, which takes the sizes of these lists as the limits for symbol
// positions.
void size_names(model& m, const header& h) {
    m.input_names.assign(h.inputs, {});
    m.latch_names.assign(h.latches, {});
    m.output_names.assign(h.outputs, {});
    m.bad_names.assign(h.bad, {});
    m.constraint_names.assign(h.constraints, {});
}

// Symbol table ("i0 name", "l3 name", ...) up to the comment section, which
// begins with a line "c" and runs to the end of the file.
void read_symbols(cursor& at, model& m) {
    while (!at.at_end()) {
        std::string_view text = at.next_line("a symbol");
        if (text.empty()) continue;
        char kind = text[0];
        std::size_t digits = 1;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // Both constraint symbols and the comment section begin with 'c', and the digit decides:
        // "c0 name" is a symbol, while "c" or "c text" ends the table.
        if (kind == 'c' && digits == 1) return;
        std::vector<std::string>* names = nullptr;
        const char* what = nullptr;
        switch (kind) {
        case 'i': names = &m.input_names; what = "input"; break;
        case 'l': names = &m.latch_names; what = "latch"; break;
        case 'o': names = &m.output_names; what = "output"; break;
        case 'b': names = &m.bad_names; what = "bad-state property"; break;
        case 'c': names = &m.constraint_names; what = "constraint"; break;
        case 'j': case 'f': at.fail("symbol for a justice or fairness property, which this file does not have");
        default:
            at.fail("expected a symbol ('i', 'l', 'o', 'b' or 'c', a position, a space and a name) "
                    "or the comment section ('c'), found " + quoted(text.substr(0, 20)));
        }
        // The first test catches a kind without a position, the second a line that ends right
        // after the digits, which also keeps text[digits] in range.
        if (digits == 1 || digits >= text.size() || text[digits] != ' ')
            at.fail("expected a position, a space and a name after '" + std::string(1, kind) + "'");
        std::uint64_t position = parse_number(at, text.substr(1, digits - 1), "symbol position");
        if (position >= names->size())
            at.fail("symbol for " + std::string(what) + " " + std::to_string(position) + ", but the file has " +
                    std::to_string(names->size()));
        std::string& slot = (*names)[position];
        if (!slot.empty()) at.fail("second symbol for " + std::string(what) + " " + std::to_string(position));
        // Everything after the first space belongs to the name, further spaces included.
        slot = std::string(text.substr(digits + 1));
    }
}

// --- binary form ---------------------------------------------------------

std::uint32_t read_delta(cursor& at, std::uint32_t gate, std::size_t gate_offset) {
    // Seven bits per byte, lowest group first, with the high bit set on all but the last byte:
    // 0x82 0x02 gives 2 + (2 << 7) = 258.
    std::uint64_t value = 0;
    for (unsigned shift = 0;; shift += 7) {
        std::optional<unsigned char> byte = at.next_byte();
        if (!byte)
            at.fail_at_offset(at.offset(), "binary AND section ends inside AND gate " + std::to_string(gate) +
                                               " (which begins at offset " + std::to_string(gate_offset) + ")");
        value |= static_cast<std::uint64_t>(*byte & 0x7f) << shift;
        // Five bytes (shifts 0 to 28) are enough for 32 bits. The fifth can still carry bits
        // beyond them, which the first test catches; the second refuses a sixth byte even if it
        // adds nothing. The cursor has already moved past the byte, hence offset - 1.
        if (value > std::numeric_limits<std::uint32_t>::max() || shift > 28)
            at.fail_at_offset(at.offset() - 1, "number too large in AND gate " + std::to_string(gate));
        if ((*byte & 0x80) == 0) return static_cast<std::uint32_t>(value);
    }
}

// Inputs have no lines in this form and latches and gates do not state their own literals: these
// follow from their position. The sections must be read in exactly this order, as nothing in the
// file marks where one ends.
model read_binary(cursor& at, const header& h) {
    model m;
    m.binary = true;
    m.input_count = static_cast<std::uint32_t>(h.inputs);
    m.latches.reserve(at.room_for(h.latches, 2));
    for (std::uint32_t k = 0; k < h.latches; ++k) {
        std::vector<std::string_view> tokens = line_tokens(at, "a latch line 'next [reset]'", 1, 2);
        latch& l = m.latches.emplace_back();
        l.next = parse_literal(at, h, tokens[0], "next-state literal");
        if (tokens.size() == 2) l.reset = parse_reset(at, h, tokens[1], 2 * m.latch_variable(k));
    }
    m.outputs = plain(read_literal_lines(at, h, h.outputs, "an output literal"));
    m.bad = plain(read_literal_lines(at, h, h.bad, "a bad-state literal"));
    m.constraints = plain(read_literal_lines(at, h, h.constraints, "a constraint literal"));

    // Must come right after the last text line and before the first gate: a byte equal to a line
    // feed is now ordinary data, and errors give offsets, also in the symbol table that follows.
    at.enter_binary();
    m.ands.reserve(at.room_for(h.ands, 2));
    for (std::uint32_t k = 0; k < h.ands; ++k) {
        std::size_t gate_offset = at.offset();
        // A gate stores two differences instead of literals. For a gate with literal 10, the
        // differences 2 and 4 give rhs0 = 10 - 2 = 8 and rhs1 = 8 - 4 = 4.
        literal lhs = 2 * m.and_variable(k);
        std::uint32_t delta0 = read_delta(at, k, gate_offset);
        // Ruling out 0 and anything above lhs keeps the subtraction from wrapping and makes rhs0
        // smaller than lhs, so gates come out after their inputs without sorting.
        if (delta0 == 0 || delta0 > lhs)
            at.fail_at_offset(gate_offset, "AND gates out of order: gate " + std::to_string(k) + " (literal " +
                                               std::to_string(lhs) + ") has a first input " +
                                               (delta0 == 0 ? "equal to itself" : "below literal 0") +
                                               "; inputs must come before the gate");
        literal rhs0 = lhs - delta0;
        std::uint32_t delta1 = read_delta(at, k, gate_offset);
        // A difference of 0 is allowed here: both inputs are then the same literal.
        if (delta1 > rhs0)
            at.fail_at_offset(gate_offset, "AND gate " + std::to_string(k) + " (literal " + std::to_string(lhs) +
                                               "): second input lies below literal 0");
        m.ands.push_back({rhs0, rhs0 - delta1, m.and_variable(k)});
    }
    size_names(m, h);
    read_symbols(at, m);
    return m;
}

// --- ASCII form ----------------------------------------------------------

// What defines a variable of the file, with the line that defines it.
struct definition {
    // The index counts within its own kind, in file order: the third latch has index 2 whatever
    // its literal is.
    enum kind_t { input, latch, gate } kind;
    std::uint32_t index;
    std::size_t line;
};

// Literals stay in the numbering of the file; number_variables translates them when it fills the
// model's gates.
struct ascii_gate {
    literal lhs, rhs0, rhs1;
    std::size_t line;
};

// Works in two phases: reading records definitions and untranslated literals, then numbering gives
// each gate its place and everything else is translated. The model is moved out at the end, so a
// reader serves for one read.
class ascii_reader {
public:
    ascii_reader(cursor& at, const header& h) : at_(at), h_(h) {}

    model read() {
        m_.input_count = static_cast<std::uint32_t>(h_.inputs);
        defined_.reserve(at_.room_for(h_.inputs + h_.latches + h_.ands, 2));
        for (std::uint32_t k = 0; k < h_.inputs; ++k) {
            std::vector<std::string_view> tokens = line_tokens(at_, "an input literal", 1, 1);
            const literal lit = parse_definition(at_, h_, tokens[0], "input literal");
            define(lit, definition::input, k);
            m_.input_file_variable.push_back(variable_of(lit));
        }
        // Entry k belongs to latch k. The next-state literal may name a gate that comes much later
        // in the file, so it waits here until the gates are numbered.
        std::vector<literal_line> next;
        next.reserve(at_.room_for(h_.latches, 4));
        m_.latches.reserve(at_.room_for(h_.latches, 4));
        for (std::uint32_t k = 0; k < h_.latches; ++k) {
            std::vector<std::string_view> tokens = line_tokens(at_, "a latch line 'literal next [reset]'", 2, 3);
            literal lit = parse_definition(at_, h_, tokens[0], "latch literal");
            define(lit, definition::latch, k);
            m_.latch_file_variable.push_back(variable_of(lit));
            next.push_back({parse_literal(at_, h_, tokens[1], "next-state literal"), at_.line()});
            latch& l = m_.latches.emplace_back();
            if (tokens.size() == 3) l.reset = parse_reset(at_, h_, tokens[2], lit);
        }
        std::vector<literal_line> outputs = read_literal_lines(at_, h_, h_.outputs, "an output literal");
        std::vector<literal_line> bad = read_literal_lines(at_, h_, h_.bad, "a bad-state literal");
        std::vector<literal_line> constraints = read_literal_lines(at_, h_, h_.constraints, "a constraint literal");
        // The shortest gate line has three digits, two spaces and a line feed, hence 6 bytes.
        gates_.reserve(at_.room_for(h_.ands, 6));
        for (std::uint32_t k = 0; k < h_.ands; ++k) {
            std::vector<std::string_view> tokens = line_tokens(at_, "an AND gate line 'lhs rhs0 rhs1'", 3, 3);
            literal lhs = parse_definition(at_, h_, tokens[0], "AND gate literal");
            define(lhs, definition::gate, k);
            gates_.push_back({lhs, parse_literal(at_, h_, tokens[1], "AND gate input"),
                              parse_literal(at_, h_, tokens[2], "AND gate input"), at_.line()});
        }
        size_names(m_, h_);
        read_symbols(at_, m_);

        // Must come before any call of renumber, which looks up the new gate numbers that are set
        // here.
        number_variables();
        for (std::uint32_t k = 0; k < h_.latches; ++k) {
            m_.latches[k].next = renumber(next[k]);
            // parse_reset let through only 0, 1 or the latch's own literal, so a value above 1 is
            // that literal in the old numbering and has to follow the latch to its new one.
            if (m_.latches[k].reset > 1) m_.latches[k].reset = 2 * m_.latch_variable(k);
        }
        for (const literal_line& l : outputs) m_.outputs.push_back(renumber(l));
        for (const literal_line& l : bad) m_.bad.push_back(renumber(l));
        for (const literal_line& l : constraints) m_.constraints.push_back(renumber(l));
        return std::move(m_);
    }

private:
    void define(literal lit, definition::kind_t kind, std::uint32_t index) {
        // emplace leaves an existing entry as it is, so on a duplicate the iterator still points
        // to the first definition and the message can name its line.
        auto [it, fresh] = defined_.emplace(variable_of(lit), definition{kind, index, at_.line()});
        if (!fresh)
            at_.fail("variable " + std::to_string(variable_of(lit)) + " (literal " + std::to_string(lit) +
                     ") is already defined on line " + std::to_string(it->second.line));
    }

    // Translates a literal from the file's numbering to the model's and keeps its sign: if
    // variable 6 becomes 4, literal 13 (variable 6, negated) becomes 2 * 4 + 1 = 9. The constants
    // 0 and 1 stay as they are. This is also where a variable without a definition is reported.
    literal renumber(const literal_line& l) const {
        std::uint32_t var = variable_of(l.lit);
        if (var == 0) return l.lit;
        auto it = defined_.find(var);
        if (it == defined_.end())
            at_.fail_at_line(l.line, "literal " + std::to_string(l.lit) + " uses variable " + std::to_string(var) +
                                         ", which no input, latch or AND gate defines");
        return 2 * new_variable(it->second) + (l.lit & 1u);
    }

    std::uint32_t new_variable(const definition& d) const {
        switch (d.kind) {
        case definition::input: return m_.input_variable(d.index);
        case definition::latch: return m_.latch_variable(d.index);
        case definition::gate: return gate_variable_[d.index];
        }
        return 0;
    }

    // The ASCII form may list gates in any order; the model needs every
    // gate after its inputs. Depth-first in file order, so a file already in
    // order keeps it, with an explicit stack for long chains.
    void number_variables() {
        // 0 can serve as the mark because numbers given to gates start at 1 or above.
        const std::uint32_t unnumbered = 0;
        gate_variable_.assign(gates_.size(), unnumbered);
        // Marks the gates now on the stack, that is, those whose inputs are still being followed.
        std::vector<char> on_path(gates_.size(), 0);
        std::uint32_t next_variable = m_.input_count + m_.latch_count() + 1;
        m_.ands.resize(gates_.size());
        // The child field counts the inputs already looked at; at 2 the gate is ready for its
        // number.
        struct frame {
            std::uint32_t gate;
            int child;
        };
        std::vector<frame> stack;
        for (std::uint32_t start = 0; start < gates_.size(); ++start) {
            if (gate_variable_[start] != unnumbered) continue;
            stack.push_back({start, 0});
            on_path[start] = 1;
            while (!stack.empty()) {
                frame& top = stack.back();
                const ascii_gate& g = gates_[top.gate];
                if (top.child < 2) {
                    literal input = top.child == 0 ? g.rhs0 : g.rhs1;
                    // Advanced before anything is pushed, because push_back may move the stack's
                    // storage and leave top dangling. The loop fetches a new reference on its next
                    // round.
                    ++top.child;
                    std::uint32_t var = variable_of(input);
                    if (var == 0) continue;
                    auto it = defined_.find(var);
                    // Only gates constrain the order. Inputs have their numbers already, and so do
                    // latches, so a path that returns through a latch is no loop. An undefined
                    // variable is passed over here and reported by renumber below.
                    if (it == defined_.end() || it->second.kind != definition::gate) continue;
                    std::uint32_t child = it->second.index;
                    // The input is a gate that is itself waiting for this one. A gate that reads
                    // its own output is caught too, since it is marked as soon as it is pushed.
                    if (on_path[child])
                        at_.fail_at_line(g.line, "combinational loop: AND gate " + std::to_string(g.lhs) +
                                                     " depends on itself through literal " + std::to_string(input));
                    if (gate_variable_[child] == unnumbered) {
                        on_path[child] = 1;
                        stack.push_back({child, 0});
                    }
                    continue;
                }
                // Both inputs are numbered by now, so the gate gets a larger number than they
                // have. With two inputs and no latches, if gate 0 reads gate 1, then starting at
                // gate 0 gives gate 1 the number 3 first and gate 0 the number 4.
                std::uint32_t var = next_variable++;
                gate_variable_[top.gate] = var;
                on_path[top.gate] = 0;
                stack.pop_back();
            }
        }
        for (std::uint32_t k = 0; k < gates_.size(); ++k) {
            const ascii_gate& g = gates_[k];
            // Gates are stored by new number, not by file order. The subtraction relies on
            // and_variable(0) being the first number handed out above.
            and_gate& out = m_.ands[gate_variable_[k] - m_.and_variable(0)];
            out.rhs0 = renumber({g.rhs0, g.line});
            out.rhs1 = renumber({g.rhs1, g.line});
            // Keeps the variable the file used, so that a gate can be traced back after the
            // renumbering.
            out.file_variable = variable_of(g.lhs);
        }
    }

    cursor& at_;
    const header& h_;
    model m_;
    // Keyed by the variable in the file's numbering; holds inputs, latches and gates together, so
    // a clash between two kinds is found as well.
    std::unordered_map<std::uint32_t, definition> defined_;
    std::vector<ascii_gate> gates_;
    // New variable of each gate, indexed by its place in the file.
    std::vector<std::uint32_t> gate_variable_;
};

} // namespace

model read_aiger(const std::string& bytes, const std::string& source_name) {
    cursor at(bytes, source_name);
    header h = read_header(at);
    if (h.binary) return read_binary(at, h);
    ascii_reader reader(at, h);
    return reader.read();
}

model read_aiger(std::istream& in, const std::string& source_name) {
    std::string bytes;
    // The iterators read from the stream buffer directly, so an exception thrown there does not
    // pass through the stream and leaves its state unchanged. The handler sets badbit itself, and
    // one test below covers both ways of failing.
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    } catch (const std::ios_base::failure&) {
        // A folder opens as a file, and fails on the first read.
        in.setstate(std::ios::badbit);
    }
    if (in.bad()) throw format_error(source_name + ": cannot be read");
    return read_aiger(bytes, source_name);
}

} // namespace korvel::aiger
