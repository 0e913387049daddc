#include "cnf/dimacs_reader.h"

#include <cstdlib>

namespace korvel::cnf {

namespace {

// Counts above this are all too large to mean anything here; saturating
// keeps the arithmetic clear of overflow.
constexpr long long saturated = 1'000'000'000'000'000'000LL;

bool is_blank(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\v' || byte == '\f';
}
bool is_space(int byte) { return is_blank(byte) || byte == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A word of the input as it may appear in a message: at most 24 characters,
// bytes that would not print shown as '?'.
std::string shown(const std::string& word) {
    std::string text;
    for (const char c : word.substr(0, 24)) text += c >= 32 && c <= 126 ? c : '?';
    if (word.size() > 24) text += "...";
    return "'" + text + "'";
}

// A run of decimal digits, saturated; -1 when the word is anything else.
long long count_value(const std::string& word) {
    if (word.empty()) return -1;
    long long value = 0;
    for (const char c : word) {
        if (!is_digit(c)) return -1;
        value = value >= saturated / 10 ? saturated : value * 10 + (c - '0');
    }
    return value;
}

class dimacs_reader {
public:
    dimacs_reader(std::FILE* in, clause_sink& sink, const warning_handler& warn, std::size_t chunk)
        : bytes_(in, chunk), sink_(sink), warn_(warn) {}

    void read() {
        read_until_header();
        read_clauses();
    }

private:
    // Skips blanks and line ends; afterwards at_line_start_ says whether the
    // next byte is the first of its line apart from blanks.
    void skip_space() {
        for (int byte = bytes_.peek(); is_space(byte); byte = bytes_.peek()) {
            bytes_.get();
            if (byte == '\n') next_line();
        }
    }
    void next_line() {
        ++line_;
        at_line_start_ = true;
    }

    // The rest of the current line, without its line end.
    std::string rest_of_line() {
        std::string text;
        for (int byte = bytes_.peek(); byte != byte_reader::end && byte != '\n'; byte = bytes_.peek())
            text += static_cast<char>(bytes_.get());
        return text;
    }

    // The next run of non-space bytes.
    std::string word() {
        std::string text;
        for (int byte = bytes_.peek(); byte != byte_reader::end && !is_space(byte); byte = bytes_.peek())
            text += static_cast<char>(bytes_.get());
        at_line_start_ = false;
        last_content_line_ = line_;
        return text;
    }

    void read_until_header() {
        for (;;) {
            skip_space();
            const int byte = bytes_.peek();
            if (byte == byte_reader::end) {
                throw dimacs_error(last_content_line_, "no 'p cnf VARIABLES CLAUSES' header");
            }
            if (at_line_start_ && byte == 'c') {
                bytes_.get();
                last_content_line_ = line_;
                sink_.comment(rest_of_line());
            } else if (at_line_start_ && byte == 'p') {
                read_header();
                return;
            } else {
                throw dimacs_error(line_, "expected the 'p cnf VARIABLES CLAUSES' header before " +
                                              shown(word()));
            }
        }
    }

    void read_header() {
        const long line = line_;
        std::vector<std::string> words;
        for (skip_blanks(); bytes_.peek() != byte_reader::end && bytes_.peek() != '\n'; skip_blanks())
            words.push_back(word());
        std::string text;
        for (const auto& w : words) text += (text.empty() ? "" : " ") + w;
        const auto malformed = [&](const std::string& why) {
            return dimacs_error(line, "malformed header " + shown(text) + ": " + why);
        };
        if (words.size() < 2 || words[0] != "p" || words[1] != "cnf")
            throw malformed("expected 'p cnf VARIABLES CLAUSES'");
        if (words.size() != 4) throw malformed("expected two counts after 'p cnf'");
        header_.variables = count_value(words[2]);
        header_.clauses = count_value(words[3]);
        if (header_.variables < 0 || header_.clauses < 0)
            throw malformed("the counts must be whole numbers of decimal digits");
        if (header_.variables > max_variables)
            throw dimacs_error(line, "the header declares " + words[2] +
                                         " variables; korvel's BDD package holds at most " +
                                         std::to_string(max_variables));
        sink_.header(header_);
    }
    void skip_blanks() {
        while (is_blank(bytes_.peek())) bytes_.get();
    }

    void read_clauses() {
        std::vector<int> literals;
        bool open = false;  // a clause has begun and its 0 is still to come
        long long count = 0;
        for (;;) {
            skip_space();
            const int byte = bytes_.peek();
            if (byte == byte_reader::end) break;
            if (at_line_start_ && byte == 'c') {
                rest_of_line();
                continue;
            }
            if (at_line_start_ && byte == '%') {
                // SATLIB's files end their clauses with a line "%" and a
                // stray "0" after it.
                warn_(line_, "'%' ends the clauses here, as in SATLIB files; the rest of the file is ignored");
                break;
            }
            if (at_line_start_ && byte == 'p') throw dimacs_error(line_, "a second 'p' header");

            const std::string text = word();
            const long long value = literal_value(text);
            if (!open) {
                if (count == header_.clauses)
                    throw dimacs_error(line_, "more clauses than the header's count of " +
                                                  std::to_string(header_.clauses));
                open = true;
            }
            if (value == 0) {
                sink_.clause(literals);
                literals.clear();
                open = false;
                ++count;
                continue;
            }
            if (std::llabs(value) > header_.variables)
                throw dimacs_error(line_, "literal " + text + " is beyond the header's variable count of " +
                                              std::to_string(header_.variables));
            literals.push_back(static_cast<int>(value));
        }
        // Errors found at the end are reported at the last line that held
        // anything: the unended clause, or the last clause.
        const long line = last_content_line_;
        if (open) throw dimacs_error(line, "the last clause does not end with 0");
        if (count < header_.clauses)
            throw dimacs_error(line, "the header's clause count is " + std::to_string(header_.clauses) +
                                         ", the file has " + std::to_string(count));
    }

    // A literal: an optional '-' and decimal digits, not "-0"; saturated.
    long long literal_value(const std::string& text) const {
        const bool negative = !text.empty() && text[0] == '-';
        const long long magnitude = count_value(negative ? text.substr(1) : text);
        if (magnitude < 0 || (negative && magnitude == 0))
            throw dimacs_error(line_, shown(text) + " is not a literal");
        return negative ? -magnitude : magnitude;
    }

    byte_reader bytes_;
    clause_sink& sink_;
    const warning_handler& warn_;
    cnf_header header_;
    long line_ = 1;
    bool at_line_start_ = true;
    long last_content_line_ = 1;
};

} // namespace

void read_dimacs(std::FILE* in, clause_sink& sink, const warning_handler& warn, std::size_t chunk_size) {
    dimacs_reader(in, sink, warn, chunk_size).read();
}

} // namespace korvel::cnf
