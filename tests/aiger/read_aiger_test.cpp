// Reading AIGER files: both forms into the same model, and one positioned
// error for every kind of malformed input.

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "aiger/reading/read_aiger.h"
#include "aiger/writing/write_reach.h"

namespace {

using korvel::aiger::model;
using korvel::aiger::read_aiger;

// One input, two latches (the second reset to 1), four AND gates and a
// bad-state property, with a symbol table and a comment, in both forms.
const std::string counter_aag =
    "aag 7 1 2 0 4 1\n"
    "2\n"
    "4 13 0\n"
    "6 15 1\n"
    "14\n"
    "8 2 4\n"
    "10 2 5\n"
    "12 3 4\n"
    "14 4 6\n"
    "i0 en\n"
    "l1 q[1]\n"
    "b0 both set\n"
    "c\n"
    "anything at all \x01\xff\n";

// The circuit of counter_aag in binary form. Inputs have no lines and latch lines omit the latch's
// own literal, as both follow from the header's counts: "13 0" is the next state and reset of
// latch 4. All deltas are below 128, so each takes one byte.
std::string binary_counter() {
    std::string text = "aig 7 1 2 0 4 1\n13 0\n15 1\n14\n";
    // gate 8 = 2 & 4 -> deltas 4, 2; 10 = 2 & 5 -> 5, 3; 12 = 3 & 4 -> 8, 1; 14 = 4 & 6 -> 8, 2
    for (int byte : {4, 2, 5, 3, 8, 1, 8, 2}) text += static_cast<char>(byte);
    return text + "i0 en\nl1 q[1]\nb0 both set\nc\ncomment\n";
}

// Holds for the model of either form. The ASSERTs on the counts return from here before an index
// could run past a list that came out too short.
void expect_counter(const model& m) {
    EXPECT_EQ(m.input_count, 1u);
    ASSERT_EQ(m.latch_count(), 2u);
    EXPECT_EQ(m.latches[0].next, 13u);
    EXPECT_EQ(m.latches[0].reset, 0u);
    EXPECT_EQ(m.latches[1].next, 15u);
    EXPECT_EQ(m.latches[1].reset, 1u);
    ASSERT_EQ(m.and_count(), 4u);
    std::vector<std::pair<unsigned, unsigned>> inputs;
    // The ASCII text gives gate 8 as 2 & 4, the deltas give it as 4 & 2. Operand order does not
    // matter to an AND, so each pair is put larger first.
    for (const korvel::aiger::and_gate& g : m.ands) inputs.push_back({std::max(g.rhs0, g.rhs1), std::min(g.rhs0, g.rhs1)});
    EXPECT_EQ(inputs, (std::vector<std::pair<unsigned, unsigned>>{{4, 2}, {5, 2}, {4, 3}, {6, 4}}));
    EXPECT_EQ(m.bad, std::vector<korvel::aiger::literal>{14});
    EXPECT_TRUE(m.outputs.empty());
    EXPECT_EQ(m.input_names, std::vector<std::string>{"en"});
    // Latch 0 has no symbol but keeps an empty entry, so that names and latches share their index.
    EXPECT_EQ(m.latch_names, (std::vector<std::string>{"", "q[1]"}));
    EXPECT_EQ(m.bad_names, std::vector<std::string>{"both set"});
}

TEST(read_aiger, ascii_and_binary_forms_give_the_same_model) {
    model ascii = read_aiger(counter_aag, "c.aag");
    EXPECT_FALSE(ascii.binary);
    expect_counter(ascii);
    model binary = read_aiger(binary_counter(), "c.aig");
    EXPECT_TRUE(binary.binary);
    expect_counter(binary);
}

TEST(read_aiger, ascii_gates_in_any_order_are_renumbered_after_their_inputs) {
    // Gate 10 (variable 5) reads gate 8 (variable 4), which comes after it;
    // M may exceed I + L + A.
    model m = read_aiger("aag 5 1 0 1 2\n2\n10\n10 8 2\n8 2 2\n", "r.aag");
    ASSERT_EQ(m.and_count(), 2u);
    EXPECT_EQ(m.ands[0].file_variable, 4u);
    EXPECT_EQ(m.ands[0].rhs0, 2u);
    EXPECT_EQ(m.ands[1].file_variable, 5u);
    EXPECT_EQ(m.ands[1].rhs0, 4u);  // variable 4 of the file is now 2
    // The file's variables 1, 4 and 5 become 1, 2 and 3, which closes the gaps, so output literal
    // 10 turns into 2 * 3 = 6; file_variable keeps the old number.
    EXPECT_EQ(m.outputs, std::vector<korvel::aiger::literal>{6});
}

TEST(read_aiger, latch_resets_may_be_left_open_by_naming_the_latch_itself) {
    // Each latch line gives literal, next state and reset: latch 2 names itself and stays open,
    // latch 4 resets to 1, and latch 6 leaves the reset out, which means 0.
    model ascii = read_aiger("aag 3 0 3 0 0 1\n2 2 2\n4 4 1\n6 6\n2\n", "r.aag");
    EXPECT_EQ(ascii.latches[0].reset, 2u);
    EXPECT_EQ(ascii.latches[1].reset, 1u);
    EXPECT_EQ(ascii.latches[2].reset, 0u);
    // The latch's literal is implied here, so "2 2" means next 2 and reset 2, where an ASCII line
    // would mean literal and next.
    model binary = read_aiger("aig 2 0 2 0 0 1\n2 2\n4 1\n2\n", "r.aig");
    EXPECT_EQ(binary.latches[0].reset, 2u);
    EXPECT_EQ(binary.latches[1].reset, 1u);
}

TEST(read_aiger, binary_deltas_of_several_bytes) {
    // 200 inputs, one gate 402 = 400 & 1: deltas 2 and 399 (0x8f 0x03).
    std::string text = "aig 201 200 0 1 1\n402\n";
    text += static_cast<char>(2);
    // Seven bits go to a byte, lowest first, with the high bit set while more follow: 399 = 3 *
    // 128 + 15, so 15 with the high bit is 0x8f, and 3 comes after it. The inputs are then 402 - 2
    // = 400 and 400 - 399 = 1.
    text += static_cast<char>(0x8f);
    text += static_cast<char>(0x03);
    model m = read_aiger(text, "w.aig");
    ASSERT_EQ(m.and_count(), 1u);
    EXPECT_EQ(m.ands[0].rhs0, 400u);
    EXPECT_EQ(m.ands[0].rhs1, 1u);
}

TEST(read_aiger, crlf_line_ends_and_trailing_blank_lines_are_accepted) {
    model m = read_aiger("aag 1 1 0 1 0\r\n2\r\n3\r\ni0 x\r\n\r\n", "w.aag");
    EXPECT_EQ(m.outputs, std::vector<korvel::aiger::literal>{3});
    // A carriage return left on the line would show up here as part of the name.
    EXPECT_EQ(m.input_names, std::vector<std::string>{"x"});
}

// One text that must be refused: what labels the case in a failure, and message is the complete
// error text, not a fragment of it.
struct malformed {
    const char* what;
    std::string text;
    std::string message;
};

// Appends raw bytes to a text header. Zero deltas survive this way, where a string made from a
// plain C literal would end at the first zero byte.
std::string bytes(std::string head, std::initializer_list<int> tail) {
    for (int b : tail) head += static_cast<char>(b);
    return head;
}

// Errors in the text sections give a line counted from 1; those in the binary AND section and
// after it give a byte offset counted from 0. The header "aig 1 0 0 0 1" with its line end is 14
// bytes, so gate 0 begins at offset 14. Deltas 1, 0, 5, 0 take two bytes a gate, so gate 1
// (literal 4) begins at 16, and its first input would be 4 - 5. In the five-byte number, the byte
// at offset 18 pushes the value past 32 bits.
TEST(read_aiger, malformed_inputs_end_with_one_positioned_error) {
    const std::vector<malformed> cases = {
        {"empty file", "", "m:1: unexpected end of file: expected the header 'aag M I L O A' or 'aig M I L O A'"},
        {"wrong magic", "agg 1 0 0 0 0\n", "m:1: not an AIGER file: the header must begin with 'aag' or 'aig'"},
        {"too few numbers", "aag 1 0 0\n", "m:1: the header needs five to nine numbers: M I L O A [B C J F]"},
        {"not a number", "aag 1 x 0 0 0\n", "m:1: expected input count I, found 'x'"},
        {"number too large", "aag 99999999999 0 0 0 0\n", "m:1: maximum variable index M 99999999999 is too large"},
        {"binary count mismatch", "aig 5 1 0 0 1\n", "m:1: in the binary form M must equal I + L + A (2), found 5"},
        {"ascii counts beyond M", "aag 1 1 1 0 0\n", "m:1: I + L + A (2) exceeds the maximum variable index 1"},
        {"justice", "aag 1 0 1 0 0 0 0 1 0\n",
         "m:1: justice properties are not supported: they ask about infinite runs, not about reachable states"},
        {"fairness", "aig 1 0 1 0 0 0 0 0 1\n",
         "m:1: fairness constraints are not supported: they ask about infinite runs, not about reachable states"},
        {"truncated latches", "aag 1 0 1 0 0\n",
         "m:2: unexpected end of file: expected a latch line 'literal next [reset]'"},
        {"literal out of range", "aag 1 1 0 1 0\n2\n4\n", "m:3: an output literal 4 exceeds the largest literal 3"},
        {"negated input", "aag 1 1 0 0 0\n3\n", "m:2: input literal 3 is negated (odd)"},
        {"input twice", "aag 2 2 0 0 0\n2\n2\n", "m:3: variable 1 (literal 2) is already defined on line 2"},
        {"gate over a latch", "aag 2 0 1 0 1\n2 0\n2 1 1\n",
         "m:3: variable 1 (literal 2) is already defined on line 2"},
        {"undefined variable", "aag 2 1 0 1 0\n2\n4\n",
         "m:3: literal 4 uses variable 2, which no input, latch or AND gate defines"},
        {"undefined gate input", "aag 3 1 0 1 1\n2\n6\n6 2 4\n",
         "m:4: literal 4 uses variable 2, which no input, latch or AND gate defines"},
        {"combinational loop", "aag 3 1 0 1 2\n2\n4\n4 6 2\n6 4 2\n",
         "m:5: combinational loop: AND gate 6 depends on itself through literal 4"},
        {"bad reset", "aag 2 0 2 0 0\n2 0 4\n4 0\n", "m:2: reset value 4 of latch 2 must be 0, 1 or the latch's own literal"},
        {"latch line too long", "aag 1 0 1 0 0\n2 0 0 0\n",
         "m:2: expected a latch line 'literal next [reset]' (2 to 3 numbers), found 4"},
        {"binary truncated", "aig 1 0 0 0 1\n", "m: offset 14: binary AND section ends inside AND gate 0 (which begins at offset 14)"},
        {"binary truncated inside a number", bytes("aig 1 0 0 0 1\n", {0x82}),
         "m: offset 15: binary AND section ends inside AND gate 0 (which begins at offset 14)"},
        {"binary gate reads itself", bytes("aig 1 0 0 0 1\n", {0, 0}),
         "m: offset 14: AND gates out of order: gate 0 (literal 2) has a first input equal to itself; inputs must come before the gate"},
        {"binary first input below 0", bytes("aig 2 0 0 0 2\n", {1, 0, 5, 0}),
         "m: offset 16: AND gates out of order: gate 1 (literal 4) has a first input below literal 0; inputs must come before the gate"},
        {"binary second input below 0", bytes("aig 1 0 0 0 1\n", {1, 2}),
         "m: offset 14: AND gate 0 (literal 2): second input lies below literal 0"},
        {"binary number too large", bytes("aig 1 0 0 0 1\n", {0xff, 0xff, 0xff, 0xff, 0x7f}),
         "m: offset 18: number too large in AND gate 0"},
        {"symbol beyond the inputs", "aag 1 1 0 0 0\n2\ni1 x\n", "m:3: symbol for input 1, but the file has 1"},
        {"symbol of an unknown kind", "aag 1 1 0 0 0\n2\nx0 y\n",
         "m:3: expected a symbol ('i', 'l', 'o', 'b' or 'c', a position, a space and a name) or the comment "
         "section ('c'), found 'x0 y'"},
        {"symbol without a name", "aag 1 1 0 0 0\n2\ni0\n", "m:3: expected a position, a space and a name after 'i'"},
        {"second symbol", "aag 1 1 0 0 0\n2\ni0 x\ni0 y\n", "m:4: second symbol for input 0"},
        {"symbol after the binary section", bytes("aig 1 0 0 0 1\n", {2, 0}) + "o0 x\n",
         "m: offset 16: symbol for output 0, but the file has 0"},
    };
    for (const malformed& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            read_aiger(c.text, "m");
            // Getting a model back is the failure here; ADD_FAILURE records it and lets the
            // remaining cases run.
            ADD_FAILURE() << "accepted";
        } catch (const korvel::aiger::format_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// Damaged copies of both forms: every one is read or refused with a
// format error, and whatever is read can be written (the sanitizer build
// watches the memory accesses).
TEST(read_aiger, damaged_files_are_read_or_refused_cleanly) {
    std::mt19937 rng(15);
    for (const std::string& original : {counter_aag, binary_counter()}) {
        for (int k = 0; k < 3000; ++k) {
            // Each round starts from an undamaged copy, so damage never adds up beyond three
            // edits.
            std::string text = original;
            for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0; --edits) {
                std::size_t at = rng() % text.size();
                switch (rng() % 3) {
                case 0: text[at] = static_cast<char>(rng() % 256); break;
                // The position lies inside the text, and erase stops at the end when fewer
                // characters remain than were drawn.
                case 1: text.erase(at, 1 + rng() % 4); break;
                // Inserts one of the twelve characters that form numbers and their separators; the
                // modulus leaves out the literal's closing zero byte.
                default: text.insert(at, 1, "0123456789 \n"[rng() % 12]); break;
                }
                // The next edit takes a remainder by the size, so the text must not stay empty.
                if (text.empty()) text = "a";
            }
            try {
                // The model and the written text are dropped: reading and writing need only finish
                // or throw one of the two error types caught below. Any other exception leaves the
                // loops and fails the test.
                model m = read_aiger(text, "d");
                std::ostringstream out;
                korvel::aiger::conversion_options options;
                options.any_property = true;
                korvel::aiger::write_reach(m, options, out);
            } catch (const korvel::aiger::format_error&) {
            } catch (const korvel::aiger::conversion_error&) {
            }
        }
    }
}

} // namespace
