#include "reader/read_problem.h"

#include <algorithm>
#include <istream>
#include <limits>
#include <stdexcept>

#include <boost/spirit/include/qi.hpp>

#include "reader/problem_grammar.h"
#include "reader/source_position.h"

namespace sat {

namespace {

namespace qi = boost::spirit::qi;

// Positions are counted in ints and a tab moves the column by up to four,
// so no longer text can be reported on. The bound also ends a stream that
// never ends, such as /dev/zero.
constexpr std::size_t max_text_bytes = std::numeric_limits<int>::max() / 4;

// The grammar backtracks, so the whole file is kept in memory; a stream
// that fails part-way simply ends the text there. A file says how much is
// left to read, so the text normally takes one allocation of its exact
// size; a small input costs no more than its size.
std::string read_all(std::istream& input, const std::string& file_name) {
    std::string text;
    if (std::streambuf* const source = input.rdbuf()) {
        const std::streamsize left = source->in_avail();
        if (left > 0) text.reserve(std::min(static_cast<std::size_t>(left), max_text_bytes));
    }
    char piece[1 << 16];
    while (input.read(piece, sizeof piece), input.gcount() > 0) {
        const auto count = static_cast<std::size_t>(input.gcount());
        if (text.size() + count > max_text_bytes)
            throw std::runtime_error("parse error at file " + file_name + ": longer than " +
                                     std::to_string(max_text_bytes) + " bytes");
        text.append(piece, count);
    }
    return text;
}

// A required repetition is reported right after the element in front of
// it; every other required element at its first character after the
// blanks (literals have skipped them already, rules have not). The
// contents of strings and user values are one-or-more repetitions too,
// reported under their rule names: a content of blanks only fails right
// after the opening quote or brace.
bool is_repetition(const std::string& kind) {
    return kind == "plus" || kind == "list" || kind == "string_content" || kind == "user_value_content";
}

text_iterator failure_position(const qi::expectation_failure<text_iterator>& failure, text_iterator end,
                               const blank_skipper& blanks) {
    text_iterator at = failure.first;
    if (!is_repetition(failure.what_.tag)) qi::skip_over(at, end, blanks);
    return at;
}

} // namespace

void read_problem(std::istream& input, const std::string& file_name, const blank_skipper& blanks,
                  parse_result& record) {
    const std::string text = read_all(input, file_name);
    const text_iterator begin = text.data();
    const text_iterator end = begin + text.size();
    text_iterator at = begin;
    problem_grammar grammar(record);
    // Whether the benchmark matched does not matter: a file without one
    // leaves the record empty for validation to report, and text after it
    // is ignored. Errors of the record's actions pass through unchanged.
    try {
        qi::phrase_parse(at, end, grammar, blanks, qi::skip_flag::dont_postskip);
    } catch (const qi::expectation_failure<text_iterator>& failure) {
        const auto position = locate(begin, end, failure_position(failure, end, blanks));
        throw std::runtime_error(parse_error_message(file_name, position));
    } catch (const nesting_too_deep& too_deep) {
        const auto position = locate(begin, end, too_deep.at);
        throw std::runtime_error(parse_error_message(file_name, position, ": formula nested too deeply"));
    }
}

} // namespace sat
