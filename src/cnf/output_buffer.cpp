/*
 * Hands collected text to a C stream in blocks and turns failures into write_error.
 */
#include "cnf/output_buffer.h"

#include <cerrno>
#include <charconv>
#include <cstring>

namespace korvel::cnf {

namespace {

// EIO covers a failure that left errno at 0, which is why callers clear errno before the stream
// calls.
[[noreturn]] void fail() { throw write_error(std::strerror(errno != 0 ? errno : EIO)); }

} // namespace

output_buffer::output_buffer(std::FILE* out, std::size_t capacity) : out_(out), capacity_(capacity) {
    // The spare 64 bytes let a short append cross the capacity without reallocating.
    text_.reserve(capacity_ + 64);
}

output_buffer& output_buffer::operator<<(long long number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

void output_buffer::write_out() {
    errno = 0;
    if (std::fwrite(text_.data(), 1, text_.size(), out_) != text_.size()) fail();
    text_.clear();
}

void output_buffer::flush() {
    write_out();
    errno = 0;
    if (std::fflush(out_) != 0 || std::ferror(out_)) fail();
}

} // namespace korvel::cnf
