#pragma once
// Writes a model as an AIGER 1.9 file, in the ASCII form ("aag") or the
// binary form ("aig"), with its symbol table and a comment section.
//
// The model's own numbering is the binary form's (the constant, the
// inputs, the latches, then the AND gates, each after the gates it reads),
// so both forms write the variables as the model numbers them. A header
// without bad-state properties and constraints is the AIGER 1.0 header
// ("M I L O A"), which older tools read too.

#include <ostream>
#include <string>
#include <vector>

#include "aiger/model.h"

namespace korvel::aiger {

enum class aiger_form { ascii, binary };

// The form a file's name asks for: "aig" for a name ending in ".aig",
// "aag" for one ending in ".aag"; false for any other name.
bool form_of_name(const std::string& name, aiger_form& form);

// comments: the lines after the comment section's "c", none when empty.
// The model's names go to the symbol table where they are not empty.
void write_aiger(const model& m, aiger_form form, const std::vector<std::string>& comments, std::ostream& out);

} // namespace korvel::aiger
