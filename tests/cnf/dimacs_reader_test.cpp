// The DIMACS reader: what it hands over for accepted input, and the line and
// message of every kind of malformed input. Every case is read with chunks
// of several sizes, so that words and line ends fall across chunk borders.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnf/dimacs_reader.h"
#include "memory_stream.h"

namespace {

using korvel::cnf::cnf_header;
using korvel::cnf::dimacs_error;

// Everything the reader reports, as one comparable text:
// "c<text>" per comment, "p V C", one line of literals per clause,
// "warning <line>: ..." and at most one "error <line>: ...".
class recorder : public korvel::cnf::clause_sink {
public:
    // The text arrives without its c but with the blank after it: "c first" comes in as " first"
    // and is recorded as "c first", while a bare "c" comes in empty.
    void comment(std::string_view text) override { events += "c" + std::string(text) + "\n"; }
    void header(const cnf_header& h) override {
        // The counts are written back from numbers, so leading zeros are gone: "p cnf 012 1" is
        // recorded as "p 12 1".
        events += "p " + std::to_string(h.variables) + " " + std::to_string(h.clauses) + "\n";
    }
    void clause(const std::vector<int>& literals) override {
        // Each literal brings its own blank in front, so 1 and -2 give "[ 1 -2 ]" and an empty
        // clause gives "[ ]". That keeps an empty clause apart from no clause at all.
        std::string line = "[";
        for (const int literal : literals) line += " " + std::to_string(literal);
        events += line + " ]\n";
    }
    // One string takes the events in the order of the calls, so comparing it also checks that
    // order. The function read appends warnings and the error to it too.
    std::string events;
};

// A chunk of 1 puts a border between any two bytes, also inside "\r\n" and "-1"; 7 cuts "p cnf 3
// 2" right after the 3.
const std::vector<std::size_t> chunk_sizes = {1, 2, 3, 7, korvel::cnf::byte_reader::default_chunk};

// The stream reads straight from the bytes of input, without a copy, so input has to stay alive
// and unchanged until fclose.
std::string read(const std::string& input, std::size_t chunk) {
    recorder sink;
    std::FILE* in = reading(input);
    // Warnings go into the same string as the sink's events, so their place in the order is
    // checked as well: with the last 0 missing before a '%', "warning 3" comes ahead of "error 2".
    const auto warn = [&](long line, const std::string& message) {
        sink.events += "warning " + std::to_string(line) + ": " + message + "\n";
    };
    // A dimacs_error becomes the last event instead of leaving the function. What was handed over
    // before it stays in the result, and the stream below is still closed.
    try {
        korvel::cnf::read_dimacs(in, sink, warn, chunk);
    } catch (const dimacs_error& error) {
        sink.events += "error " + std::to_string(error.line) + ": " + error.what() + "\n";
    }
    std::fclose(in);
    return sink.events;
}

// what serves only the failure message; events is the whole expected text, so one callback too
// many fails a case just as a missing one does.
struct read_case {
    const char* what;
    std::string input;
    std::string events;
};

void check(const std::vector<read_case>& cases) {
    // EXPECT_EQ lets the loops go on after a mismatch, so a single run shows which chunk sizes
    // fail for which case.
    for (const auto& c : cases)
        for (const std::size_t chunk : chunk_sizes)
            EXPECT_EQ(read(c.input, chunk), c.events) << c.what << ", chunks of " << chunk;
}

// The 0 ends a clause, not the line end: "1\n-2\n\n0 2\n 3 0" gives [ 1 -2 ] and [ 2 3 ]. A
// comment line may even stand inside a clause without ending it. Input with a '%' line belongs
// here because it yields a warning, not an error.
TEST(DimacsReader, HandsOverWhatItAccepts) {
    check({
        {"one clause per line", "p cnf 3 2\n1 -2 0\n2 3 0\n", "p 3 2\n[ 1 -2 ]\n[ 2 3 ]\n"},
        {"clauses spread over lines", "p cnf 3 2\n1\n-2\n\n0 2\n 3 0\n", "p 3 2\n[ 1 -2 ]\n[ 2 3 ]\n"},
        {"several clauses on a line", "p cnf 2 3\n1 0 -1 2 0 -2 0\n", "p 2 3\n[ 1 ]\n[ -1 2 ]\n[ -2 ]\n"},
        {"comments before the header are handed over, later ones skipped",
         "c first\nc\n  c indented\np cnf 2 1\nc between\n1\nc inside a clause\n2 0\nc last",
         "c first\nc\nc indented\np 2 1\n[ 1 2 ]\n"},
        {"blanks, tabs and CR LF line ends", "p\tcnf  2 \t1 \r\n\t-1\r\n 2\t0\r\n", "p 2 1\n[ -1 2 ]\n"},
        {"no line end after the last 0", "p cnf 1 1\n1 0", "p 1 1\n[ 1 ]\n"},
        {"the empty clause", "p cnf 1 2\n0\n1 0\n", "p 1 2\n[ ]\n[ 1 ]\n"},
        {"no clauses", "p cnf 5 0\n", "p 5 0\n"},
        {"no variables, no clauses", "p cnf 0 0", "p 0 0\n"},
        {"no variables, one empty clause", "p cnf 0 1\n0\n", "p 0 1\n[ ]\n"},
        {"repeated literals and both signs stay as written", "p cnf 1 1\n1 1 -1 0\n", "p 1 1\n[ 1 1 -1 ]\n"},
        {"leading zeros", "p cnf 012 1\n-007 0\n", "p 12 1\n[ -7 ]\n"},
        {"the most variables", "p cnf 2097151 1\n-2097151 0\n", "p 2097151 1\n[ -2097151 ]\n"},
        {"SATLIB's end marker: a warning, the rest is ignored",
         "p cnf 2 1\n 1 -2 0\n%\n0\n\n", "p 2 1\n[ 1 -2 ]\nwarning 3: '%' ends the clauses here, "
                                          "as in SATLIB files; the rest of the file is ignored\n"},
    });
}

// A clause is handed over only once its 0 has been read and it has passed the checks. With "1 2
// 0", "-3", "4 0" under a limit of 3 variables, the events hold [ 1 2 ] and nothing of the -3.
// Faults that show only at the end name an earlier line than the last one: a missing 0 is reported
// at the line of the last literal, not at the blank or comment lines after it.
TEST(DimacsReader, NamesTheLineOfMalformedInput) {
    // One question mark is escaped in the expected text for unprintable bytes, because two of them
    // followed by a quote spell a trigraph where those are still recognised. Each such byte
    // becomes one question mark, so \x01 and \xff give two.
    check({
        {"empty input", "", "error 1: no 'p cnf VARIABLES CLAUSES' header\n"},
        {"comments only", "c one\nc two\n\n", "c one\nc two\nerror 2: no 'p cnf VARIABLES CLAUSES' header\n"},
        {"clauses without a header", "c x\n1 2 0\n",
         "c x\nerror 2: expected the 'p cnf VARIABLES CLAUSES' header before '1'\n"},
        {"another format", "p wcnf 2 1\n", "error 1: malformed header 'p wcnf 2 1': expected 'p cnf VARIABLES CLAUSES'\n"},
        {"a count missing", "\np cnf 2\n1 0\n",
         "error 2: malformed header 'p cnf 2': expected two counts after 'p cnf'\n"},
        {"a count too many", "p cnf 2 1 1\n",
         "error 1: malformed header 'p cnf 2 1 1': expected two counts after 'p cnf'\n"},
        {"a negative count", "p cnf -2 1\n",
         "error 1: malformed header 'p cnf -2 1': the counts must be whole numbers of decimal digits\n"},
        {"too many variables for the BDD package", "p cnf 2097152 1\n",
         "error 1: the header declares 2097152 variables; korvel's BDD package holds at most 2097151\n"},
        {"a second header", "p cnf 2 1\n1 0\np cnf 2 1\n", "p 2 1\n[ 1 ]\nerror 3: a second 'p' header\n"},
        {"a literal beyond the variables", "p cnf 3 2\n1 2 0\n-3\n4 0\n",
         "p 3 2\n[ 1 2 ]\nerror 4: literal 4 is beyond the header's variable count of 3\n"},
        {"a negative literal beyond the variables", "p cnf 3 1\n-4 0\n",
         "p 3 1\nerror 2: literal -4 is beyond the header's variable count of 3\n"},
        {"a literal too long for any number", "p cnf 3 1\n99999999999999999999999 0\n",
         "p 3 1\nerror 2: literal 99999999999999999999999 is beyond the header's variable count of 3\n"},
        {"a word", "p cnf 3 1\n1 two 0\n", "p 3 1\nerror 2: 'two' is not a literal\n"},
        {"a plus sign", "p cnf 3 1\n+1 0\n", "p 3 1\nerror 2: '+1' is not a literal\n"},
        {"minus zero", "p cnf 3 1\n1 -0\n", "p 3 1\nerror 2: '-0' is not a literal\n"},
        {"a lone minus", "p cnf 3 1\n1 - 2 0\n", "p 3 1\nerror 2: '-' is not a literal\n"},
        {"a comment after literals", "p cnf 3 1\n1 2 0 c note\n", "p 3 1\n[ 1 2 ]\nerror 2: 'c' is not a literal\n"},
        {"a byte that does not print", std::string("p cnf 3 1\n1 \x01\xff 0\n"),
         "p 3 1\nerror 2: '?\?' is not a literal\n"},
        {"the last 0 missing", "p cnf 3 2\n1 0\n2 3\n\nc end\n",
         "p 3 2\n[ 1 ]\nerror 3: the last clause does not end with 0\n"},
        {"the last 0 missing before the end marker", "p cnf 3 1\n1 2\n%\n0\n",
         "p 3 1\nwarning 3: '%' ends the clauses here, as in SATLIB files; the rest of the file is ignored\n"
         "error 2: the last clause does not end with 0\n"},
        {"fewer clauses than the header says", "p cnf 3 3\n1 0\n2 0\n\n",
         "p 3 3\n[ 1 ]\n[ 2 ]\nerror 3: the header's clause count is 3, the file has 2\n"},
        {"no clause where the header says one", "c x\np cnf 3 1\n",
         "c x\np 3 1\nerror 2: the header's clause count is 1, the file has 0\n"},
        {"more clauses than the header says", "p cnf 3 1\n1 0\n\n2 0\n",
         "p 3 1\n[ 1 ]\nerror 4: more clauses than the header's count of 1\n"},
        {"an empty clause too many", "p cnf 3 1\n1 0 0\n", "p 3 1\n[ 1 ]\nerror 2: more clauses than the header's count of 1\n"},
        {"clauses where the header says none", "p cnf 0 0\n0\n", "p 0 0\nerror 2: more clauses than the header's count of 0\n"},
    });
}

TEST(DimacsReader, ReportsAStreamThatCannotBeRead) {
    recorder sink;
    // On Linux a directory can be opened for reading, and only the read itself fails. That gives a
    // valid stream with a real read error, without preparing a broken file.
    std::FILE* folder = std::fopen(".", "rb");
    ASSERT_NE(folder, nullptr);
    // A failed read and the end of a file both deliver no bytes. The test demands read_error, so a
    // failure cannot pass for an empty input with its "no header" message.
    EXPECT_THROW(korvel::cnf::read_dimacs(folder, sink, [](long, const std::string&) {}),
                 korvel::cnf::read_error);
    std::fclose(folder);
}

} // namespace
