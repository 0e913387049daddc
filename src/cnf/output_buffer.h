#pragma once
// Collects output text in a large buffer and writes it to a stream in big
// blocks, so that a problem of a million clauses costs few system calls.

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvel::cnf {

// The stream could not be written; the message is the system's reason.
class write_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class output_buffer {
public:
    static constexpr std::size_t default_capacity = std::size_t{1} << 20;

    explicit output_buffer(std::FILE* out, std::size_t capacity = default_capacity);

    output_buffer& operator<<(std::string_view text) {
        text_.append(text);
        if (text_.size() >= capacity_) write_out();
        return *this;
    }
    output_buffer& operator<<(char c) { return *this << std::string_view(&c, 1); }
    output_buffer& operator<<(long long number);

    // Writes everything collected so far and flushes the stream; throws
    // write_error when the stream refuses it.
    void flush();

private:
    void write_out();

    std::FILE* out_;
    std::size_t capacity_;
    std::string text_;
};

} // namespace korvel::cnf
