// An independent checker of safety certificates given as witness circuits:
// a model and a witness, both AIGER 1.9 (ASCII or binary), and SAT queries
// that decide whether the witness's property is an inductive invariant of a
// circuit that simulates the model and implies the model's property.
//
// The witness's single property is its one bad-state property, or its one
// output when it has none. Its inputs and latches include the model's: a
// witness input or latch named "=LIT" in its symbol table stands for the
// model's input or latch of literal LIT (the model file's numbering); when
// no input or latch is named so, witness input k is model input k and
// witness latch k model latch k. The rest are the witness's own.
//
// With x the shared inputs and latches and y the witness's own, C the
// constraints, F the next-state functions, b the bad literal, the checks
// are, in this order (the first failure is the verdict):
//   mapping      every model input and latch is named exactly once,
//                input to input and latch to latch
//   reset        a model latch reset to c is reset to c or uninitialized in
//                the witness; an uninitialized one stays uninitialized
//   transition   C_M(x) and F_M,l(x) != F_W,l(x,y) for a shared latch l
//   constraints  C_M(x) and not C_W(x,y)
//   property     C_M(x) and C_W(x,y) and not b_W(x,y) and b_M(x)
//   base         the witness's initial states and C_W and b_W
//   step         not b_W(s) and C_W(s) and s' = F_W(s) and C_W(s') and b_W(s')
// each SAT query unsatisfiable except reset, which is syntactic. A witness
// with another number of properties than one fails the check "witness"
// before all of these. Justice and fairness properties are not supported.

#pragma once

#include <string>

namespace certificate_checker {

// The model's property: bad-state property `index` when the model has
// bad-state properties, else output `index` (outputs as bad states, the old
// convention); with `any`, the disjunction of all of them.
struct property_choice {
    bool any = false;
    unsigned index = 0;
};

struct verdict {
    bool accepted = false;
    // "witness", "mapping", "reset", "transition", "constraints",
    // "property", "base" or "step"; empty when accepted.
    std::string failed_check;
    // One line saying what failed, empty when accepted.
    std::string reason;
};

// Throws std::runtime_error with a message "NAME: ..." (NAME the file's
// name as given) when a file is malformed, uses justice or fairness, or the
// model has no property of the chosen index.
verdict check_certificate(const std::string& model_bytes, const std::string& model_name,
                          const std::string& witness_bytes, const std::string& witness_name,
                          property_choice p = {});

}  // namespace certificate_checker
