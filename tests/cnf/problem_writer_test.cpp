// The problem text written for a CNF, and the names that go into it.

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cnf/benchmark_name.h"
#include "cnf/cnf_formula.h"
#include "cnf/dimacs_reader.h"
#include "cnf/output_buffer.h"
#include "cnf/problem_writer.h"
#include "cnf/variable_order.h"
#include "memory_stream.h"

namespace {

// Here the formula itself is the sink that receives the clauses. Warnings are dropped, and nothing
// is caught: malformed text in a test case surfaces as an exception in that test.
korvel::cnf::cnf_formula read(const std::string& cnf) {
    korvel::cnf::cnf_formula formula;
    std::FILE* in = reading(cnf);
    korvel::cnf::read_dimacs(in, formula, [](long, const std::string&) {});
    std::fclose(in);
    return formula;
}

// The problem as korvel-cnf --file-order writes it.
std::string convert(const std::string& cnf, std::size_t buffer_capacity = 64) {
    const korvel::cnf::cnf_formula formula = read(cnf);
    std::vector<std::size_t> as_read(formula.clause_count());
    // The identity order, counted from 0: three clauses give 0, 1, 2, so clauses are written in
    // the order they were read.
    for (std::size_t k = 0; k < as_read.size(); ++k) as_read[k] = k;
    collected_output collected;
    {
        // Two buffers lie between the writer and the string: flush empties this one into the
        // stream, and text() then flushes the stream into memory. The block ends this buffer's
        // life before the text is taken and before collected closes the stream.
        korvel::cnf::output_buffer out(collected.stream(), buffer_capacity);
        // The first name goes into the opening comment line, the second after "(benchmark".
        korvel::cnf::problem_writer writer(out, "in.cnf", "in");
        writer.write(formula, korvel::cnf::ordering::file, korvel::cnf::file_order(formula), as_read);
        out.flush();
    }
    return collected.text();
}

// problem is the complete output, compared byte for byte, so blanks and line ends count.
struct conversion_case {
    const char* what;
    std::string cnf;
    std::string problem;
};

TEST(ProblemWriter, WritesOneClausePerLine) {
    // Without variables, x0 is declared and fixed by (not x0), which leaves exactly one
    // assignment, as for zero variables; a free x0 would give two. A clause of one literal keeps
    // its "or", and a comment's bytes outside ASCII turn into one question mark each, so the two
    // bytes of an accented letter give two.
    const conversion_case cases[] = {
        {"clauses, comments of the header kept as printable text", "c made by hand\r\nc caf\xc3\xa9\np cnf 3 3\n1 -3 0 2 3 -1 0\n-2 0\n",
         "; SAT problem converted by korvel-cnf from in.cnf\n"
         "; c made by hand\n"
         "; c caf??\n"
         "; p cnf 3 3\n"
         "; CNF variable k is xk\n"
         "(benchmark in\n"
         "  :logic SAT\n"
         "  :variables (x1 x2 x3)\n"
         "  :formula (and\n"
         "    (or x1 (not x3))\n"
         "    (or x2 x3 (not x1))\n"
         "    (or (not x2))\n"
         "  )\n"
         ")\n"},
        {"the empty clause is false", "p cnf 1 2\n1 0\n0\n",
         "; SAT problem converted by korvel-cnf from in.cnf\n"
         "; p cnf 1 2\n"
         "; CNF variable k is xk\n"
         "(benchmark in\n  :logic SAT\n  :variables (x1)\n  :formula (and\n    (or x1)\n    false\n  )\n)\n"},
        {"no clauses: true over every variable", "p cnf 2 0\n",
         "; SAT problem converted by korvel-cnf from in.cnf\n"
         "; p cnf 2 0\n"
         "; CNF variable k is xk\n"
         "(benchmark in\n  :logic SAT\n  :variables (x1 x2)\n  :formula true\n)\n"},
        {"no variables: x0 stands in, fixed to 0", "p cnf 0 0\n",
         "; SAT problem converted by korvel-cnf from in.cnf\n"
         "; p cnf 0 0\n"
         "; no variables: x0 stands in for them, fixed to 0\n"
         "(benchmark in\n  :logic SAT\n  :variables (x0)\n  :formula (and\n    (not x0)\n  )\n)\n"},
        {"no variables and the empty clause", "p cnf 0 1\n0\n",
         "; SAT problem converted by korvel-cnf from in.cnf\n"
         "; p cnf 0 1\n"
         "; no variables: x0 stands in for them, fixed to 0\n"
         "(benchmark in\n  :logic SAT\n  :variables (x0)\n  :formula (and\n    (not x0)\n    false\n  )\n)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(convert(c.cnf), c.problem) << c.what;
}

TEST(ProblemWriter, BreaksTheVariableListEverySixteenNames) {
    // 33 is two full lines of 16 and one name more, so the last line shows that the list closes
    // correctly after a break.
    const std::string problem = convert("p cnf 33 0\n");
    EXPECT_NE(problem.find("  :variables (x1 x2 x3 x4 x5 x6 x7 x8 x9 x10 x11 x12 x13 x14 x15 x16\n"
                           "    x17 x18 x19 x20 x21 x22 x23 x24 x25 x26 x27 x28 x29 x30 x31 x32\n"
                           "    x33)\n"),
              std::string::npos)
        << problem;
}

TEST(ProblemWriter, OutputDoesNotDependOnTheBufferSize) {
    std::string cnf = "p cnf 40 300\n";
    // Both formulas stay within 1 to 40, as the header demands: k = 6 gives 7 and, from 42 % 40 +
    // 1, -3. The loop has to make exactly the 300 clauses declared, or reading fails.
    for (int k = 0; k < 300; ++k)
        cnf += std::to_string(k % 40 + 1) + " -" + std::to_string((k * 7) % 40 + 1) + " 0\n";
    // The default capacity gives the reference; a capacity of 1 is smaller than nearly every piece
    // written, and 100 cuts the text at places unrelated to its lines.
    const std::string whole = convert(cnf, korvel::cnf::output_buffer::default_capacity);
    EXPECT_EQ(convert(cnf, 1), whole);
    EXPECT_EQ(convert(cnf, 100), whole);
}

TEST(OutputBuffer, ReportsAStreamThatRefusesTheText) {
    // On Linux each write to /dev/full fails for lack of space, though opening it succeeds.
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    korvel::cnf::output_buffer out(full, 16);
    // The text is longer than the 16 bytes of the buffer, so the error may come from the << or
    // from the flush; with both inside the block, either one counts.
    EXPECT_THROW(
        {
            out << "more than sixteen bytes of text";
            out.flush();
        },
        korvel::cnf::write_error);
    std::fclose(full);
}

// The folder and a final .cnf or .dimacs go, other endings stay. A byte that does not fit becomes
// an underscore, so a two-byte letter gives two. A name that does not start with a letter gets
// "cnf_" in front, as in cnf_2bitadd_10. The name ".cnf" keeps its ending, and an empty path
// becomes "stdin".
TEST(BenchmarkName, IsAnIdentifierOfTheProblemFormat) {
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"uf20-01.cnf", "uf20_01"},
        {"/data/sat/hole6.dimacs", "hole6"},
        {"dir.cnf/x.y.cnf", "x.y"},
        {"model.cnf.txt", "model.cnf.txt"},
        {"it's_fine", "it's_fine"},
        {"2bitadd_10.cnf", "cnf_2bitadd_10"},
        {"_x.cnf", "cnf__x"},
        {"caf\xc3\xa9.cnf", "caf__"},
        {".cnf", "cnf_.cnf"},
        {"folder/", "cnf_"},
        {"", "stdin"},
    };
    for (const auto& c : cases) EXPECT_EQ(korvel::cnf::benchmark_name(c.path), c.name) << c.path;
}

} // namespace
