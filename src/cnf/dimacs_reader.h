#pragma once
// Reader of DIMACS CNF: comment lines, the "p cnf VARIABLES CLAUSES" header,
// then clauses as signed variable numbers each ended by 0, spread over lines
// at will. The reader knows nothing of the output: it hands what it reads to
// a clause_sink, and its only other result is one dimacs_error naming a line.

#include <cstddef>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cnf/byte_reader.h"

namespace korvel::cnf {

// The most variables korvel's BDD package can hold; a header that declares
// more could never be solved.
constexpr long long max_variables = 2097151;

struct cnf_header {
    long long variables = 0;
    long long clauses = 0;
};

// What the reader found, in file order: comments before the header, the
// header, then every clause. A clause is handed over once its 0 is read; the
// reader refuses a clause beyond the header's count before handing it over.
class clause_sink {
public:
    virtual ~clause_sink() = default;
    // One comment line before the header, without its leading "c".
    virtual void comment(std::string_view text) = 0;
    virtual void header(const cnf_header& header) = 0;
    // The literals in file order; empty for the empty clause.
    virtual void clause(const std::vector<int>& literals) = 0;
};

// Malformed input: the line (counted from 1) and what is wrong there.
class dimacs_error : public std::runtime_error {
public:
    dimacs_error(long line, const std::string& message) : std::runtime_error(message), line(line) {}
    long line;
};

// Input that is accepted but deserves a word to the user.
using warning_handler = std::function<void(long line, const std::string& message)>;

// Reads one CNF from in to its end. Throws dimacs_error for malformed input
// and read_error when the stream cannot be read.
void read_dimacs(std::FILE* in, clause_sink& sink, const warning_handler& warn,
                 std::size_t chunk_size = byte_reader::default_chunk);

} // namespace korvel::cnf
