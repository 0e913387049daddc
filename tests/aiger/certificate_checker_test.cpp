// The certificate checker on hand-written circuits: one witness accepted or
// refused by the check that should catch it, for each way a witness can be
// right or wrong, and the malformed files it will not read.

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "certificate_checker.h"

namespace {

using namespace std::string_literals;
using certificate_checker::check_certificate;
using certificate_checker::property_choice;

// A latch that keeps its reset value 0; bad when it is 1. Inductive alone.
const std::string hold = "aag 1 0 1 0 0 1\n2 2\n2\n";
// y stays 0 and x takes y's value; bad when x is 1. Not inductive alone:
// x = 0, y = 1 steps into the bad state; "neither x nor y" is.
const std::string shift = "aag 2 0 2 0 0 1\n2 4\n4 4\n2\n";
const std::string shift_strengthened = "aag 3 0 2 0 1 1\n2 4\n4 4\n7\n6 3 5\n";
// x takes input i; bad when x is 1. With the constraint "not i" safe and
// inductive, without it neither.
const std::string gated = "aag 2 1 1 0 0 1 1\n2\n4 2\n4\n3\n";
const std::string ungated = "aag 2 1 1 0 0 1\n2\n4 2\n4\n";

// shift with an input: y' = y and i, in a free numbering (x = 10, y = 6,
// i = 14, gates out of order, unused variables, constant inputs).
const std::string free_numbering = "aag 9 1 2 0 3 1\n14\n10 16\n6 12\n10\n12 1 18\n18 6 14\n16 6 1\n";
// Its strengthening with the latches in the other order and its own
// numbering: only the names tell which latch is which.
const std::string reordered = "aag 5 1 2 0 2 1\n2\n4 8\n6 4\n11\n8 4 2\n10 5 7\n";
const std::string reordered_named = reordered + "i0 =14\nl0 =6\nl1 = 10\n";
// The same in the binary form with 63 inputs of its own in front of its
// latches, so that gate 134's second delta (128) takes two bytes.
const std::string reordered_binary = "aig 68 64 2 0 2 1\n134\n130\n137\n"
                                     "\x04\x80\x01"
                                     "\x03\x02"
                                     "i0 =14\nl0 =6\nl1 =10\nc\nwritten by hand\n";

// Two bad-state properties, each latch stuck at 0.
const std::string two_bads = "aag 2 0 2 0 0 2\n2 2\n4 4\n2\n4\n";
const std::string first_bad_only = "aag 2 0 2 0 0 1\n2 2\n4 4\n2\n";
const std::string either_bad = "aag 3 0 2 0 1 1\n2 2\n4 4\n7\n6 3 5\n";

struct certificate_case {
    const char* name;
    std::string model, witness;
    property_choice property;
    const char* failed_check;  // "" when the witness is accepted
    const char* reason_part = "";
};

property_choice p(unsigned index) { return {false, index}; }
const property_choice any{true, 0};

TEST(certificate_checker, decides_each_certificate) {
    const std::vector<certificate_case> cases = {
        {"the model is its own witness", hold, hold, {}, ""},
        {"a strengthening invariant", shift, shift_strengthened, {}, ""},
        {"a latch of the witness's own", hold, "aag 3 0 2 0 1 1\n2 2\n4 4\n7\n6 3 5\n", {}, ""},
        {"a binary model, positional mapping", "aig 1 0 1 0 0 1\n2\n2\n", hold, {}, ""},
        {"names map latches in another order", free_numbering, reordered_named, {}, ""},
        {"a binary witness with multi-byte deltas", free_numbering, reordered_binary, {}, ""},
        {"without names the order is the mapping", free_numbering, reordered, {}, "transition", "differs"},
        {"a latch reset in the model may be uninitialized in the witness", "aag 2 0 2 0 0 1\n2 2\n4 4\n2\n",
         "aag 2 0 2 0 0 1\n2 2\n4 4 4\n2\n", {}, ""},
        {"uninitialized in both", "aag 2 0 2 0 0 1\n2 2 2\n4 4\n4\n", "aag 2 0 2 0 0 1\n2 2 2\n4 4\n4\n", {}, ""},
        {"outputs are the properties without a bad section", "aag 2 0 2 1 0\n2 4\n4 4\n2\n",
         "aag 3 0 2 1 1\n2 4\n4 4\n7\n6 3 5\n", {}, ""},
        {"outputs only, and not inductive", "aag 2 0 2 1 0\n2 4\n4 4\n2\n", "aag 2 0 2 1 0\n2 4\n4 4\n2\n", {}, "step"},
        {"bad-state properties before outputs", "aag 2 0 2 1 0 1\n2 2\n4 4 1\n4\n2\n",
         "aag 2 0 2 1 0 1\n2 2\n4 4 1\n4\n2\n", {}, ""},
        {"the model's constraints make the step pass", gated, gated, {}, ""},
        {"without them it fails", ungated, ungated, {}, "step", "not inductive"},
        {"the next state may differ where the model's constraints fail", gated, "aag 2 1 1 0 0 1\n2\n4 0\n4\n", {},
         ""},
        // x is set in the next state but the constraint "not x" ends every
        // run there: the last state of a run satisfies the constraints too.
        {"a constraint on the next state", "aag 1 0 1 0 0 1 1\n2 1\n2\n3\n", "aag 1 0 1 0 0 1 1\n2 1\n2\n3\n", {},
         ""},
        {"no initial state satisfies the constraints", "aag 1 0 1 0 0 1 1\n2 2 1\n2\n3\n",
         "aag 1 0 1 0 0 1 1\n2 2 1\n2\n3\n", {}, ""},
        // Bad when x and i, which the constraint "not i" rules out.
        {"the model's constraints rule out its bad states", "aag 3 1 1 0 1 1 1\n2\n4 4\n6\n3\n6 4 2\n",
         "aag 2 1 1 0 0 1\n2\n4 4\n0\n", {}, ""},
        {"-p 0 of two", two_bads, first_bad_only, p(0), ""},
        {"-p 1 of two", two_bads, first_bad_only, p(1), "property"},
        {"-p any needs both", two_bads, first_bad_only, any, "property"},
        {"-p any with both", two_bads, either_bad, any, ""},

        {"a witness with two properties", hold, "aag 1 0 1 0 0 2\n2 2\n2\n2\n", {}, "witness"},
        {"a witness without a property", hold, "aag 1 0 1 0 0\n2 2\n", {}, "witness"},
        {"too few latches by position", hold, "aag 0 0 0 0 0 1\n0\n", {}, "mapping", "the witness has 0 latches"},
        {"a model latch named twice", free_numbering, reordered + "i0 =14\nl0 =6\nl1 =6\n", {}, "mapping",
         "model latch 1 (=6) is named by witness latches 0 and 1"},
        {"a latch named by an input's literal", free_numbering, reordered + "i0 =14\nl0 =6\nl1 =14\n", {}, "mapping",
         "names model input 0, not a latch"},
        {"a name that is no input or latch", free_numbering, reordered + "i0 =14\nl0 =6\nl1 =12\n", {}, "mapping",
         "names no input or latch"},
        {"a model input left out", free_numbering, reordered + "l0 =6\nl1 =10\n", {}, "mapping",
         "model input 0 (=14) has no witness input"},
        {"a reset changed", hold, "aag 1 0 1 0 0 1\n2 2 1\n2\n", {}, "reset",
         "latch 0 (=2) resets to 0 in the model, 1 in the witness"},
        {"an uninitialized latch given a reset", "aag 1 0 1 0 0 1\n2 2 2\n2\n", hold, {}, "reset",
         "is uninitialized in the model, resets to 0"},
        {"another next state", hold, "aag 1 0 1 0 0 1\n2 3\n2\n", {}, "transition",
         "the next state of latch 0 (=2) differs"},
        {"a gate's input negated", free_numbering,
         "aag 5 1 2 0 2 1\n2\n4 8\n6 4\n11\n8 4 3\n10 5 7\ni0 =14\nl0 =6\nl1 =10\n", {}, "transition",
         "latch 1 (=6)"},
        {"a constraint of the witness's own", ungated, gated, {}, "constraints"},
        {"a property that leaves the model's out", shift, "aag 2 0 2 0 0 1\n2 4\n4 4\n4\n", {}, "property"},
        {"an initial state of its own latch is bad", hold, "aag 3 0 2 0 1 1\n2 2\n4 4 1\n7\n6 3 5\n", {}, "base"},
        {"an uninitialized latch starts anywhere", "aag 1 0 1 0 0 1\n2 2 2\n2\n", "aag 1 0 1 0 0 1\n2 2 2\n2\n", {},
         "base"},
        {"not inductive", shift, shift, {}, "step", "not inductive"},
        // Bad when x = 1 and i = 0, x' = i: the next state's inputs are its own.
        {"the next state's inputs are fresh", "aag 3 1 1 0 1 1\n2\n4 2\n6\n6 4 3\n",
         "aag 3 1 1 0 1 1\n2\n4 2\n6\n6 4 3\n", {}, "step"},
    };
    for (const certificate_case& c : cases) {
        SCOPED_TRACE(c.name);
        const certificate_checker::verdict v = check_certificate(c.model, "model", c.witness, "witness", c.property);
        EXPECT_EQ(v.accepted, std::string(c.failed_check).empty());
        EXPECT_EQ(v.failed_check, c.failed_check) << v.reason;
        EXPECT_NE(v.reason.find(c.reason_part), std::string::npos) << v.reason;
    }
}

struct malformed_case {
    const char* name;
    std::string model, witness;
    const char* message_part;  // the message starts with the bad file's name
    property_choice property = {};
};

TEST(certificate_checker, names_the_file_and_the_fault_of_a_malformed_input) {
    const std::vector<malformed_case> cases = {
        {"a short header", "aag 1 0 1\n", hold, "model: line 1: the header has 5 to 9 numbers"},
        {"a literal beyond 2M + 1", "aag 1 0 0 1 0\n4\n", hold, "model: line 2: literal 4 exceeds 2M + 1"},
        {"an undefined literal", "aag 2 0 0 1 0\n4\n", hold, "model: line 2: literal 4 is used but never defined"},
        {"an AND gate's undefined input", "aag 3 1 0 1 1\n2\n4\n4 2 6\n", hold,
         "model: line 4: literal 6 is used but never defined"},
        {"a variable defined twice", "aag 2 1 1 0 0\n2\n2 2\n", hold, "model: literal 2 is defined twice"},
        {"a combinational loop", "aag 3 1 0 1 2\n2\n4\n4 6 2\n6 4 2\n", hold, "model: combinational loop"},
        {"a reset of another latch", "aag 2 0 2 0 0\n2 2 4\n4 4\n", hold, "model: line 2: a latch resets to 0, 1"},
        {"justice", "aag 1 1 0 0 0 0 0 1 0\n2\n", hold, "model: justice properties are not supported"},
        {"fairness", hold, "aag 1 1 0 0 0 0 0 0 1\n2\n", "witness: fairness constraints are not supported"},
        {"missing lines", hold, "aag 1 0 1 0 0 1\n2 2\n", "witness: unexpected end of file"},
        {"a symbol of nothing", "aag 1 1 0 0 0\n2\ni1 x\n", hold, "model: line 3: symbol i1 names nothing"},
        {"a binary M other than I + L + A", "aig 3 1 0 0 1\n", hold, "model: line 1: M must be I + L + A"},
        {"binary gates cut short", "aig 2 1 0 1 1\n4\n\x02"s, hold, "model: unexpected end of file in AND gate 4"},
        {"a binary delta beyond its gate", "aig 2 1 0 1 1\n4\n\x05\x00"s, hold, "model: AND gate 4"},
        {"no such property", two_bads, first_bad_only,
         "model: no property 2: the model has 2 bad-state properties", p(2)},
    };
    for (const malformed_case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            check_certificate(c.model, "model", c.witness, "witness", c.property);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message_part, 0), 0u) << e.what();
        }
    }
}

}  // namespace
