#pragma once
// Reads a stream in large chunks and hands it out one byte at a time, so a
// reader can look at every byte without a library call per byte.

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvel::cnf {

// The stream could not be read (a directory, an I/O error); the message is
// the system's reason.
class read_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class byte_reader {
public:
    static constexpr int end = -1;
    static constexpr std::size_t default_chunk = std::size_t{1} << 20;

    explicit byte_reader(std::FILE* in, std::size_t chunk_size = default_chunk);

    // The next byte (0 to 255) without taking it, or end.
    int peek() {
        if (next_ == filled_ && !refill()) return end;
        return static_cast<unsigned char>(buffer_[next_]);
    }
    int get() {
        const int byte = peek();
        if (byte != end) ++next_;
        return byte;
    }

private:
    bool refill();

    std::FILE* in_;
    std::vector<char> buffer_;
    std::size_t next_ = 0, filled_ = 0;
    bool at_end_ = false;
};

// The whole stream from where it stands to its end; throws read_error.
std::string read_all(std::FILE* in);

} // namespace korvel::cnf
