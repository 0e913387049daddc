#include "cnf/byte_reader.h"

#include <cerrno>
#include <cstring>

namespace korvel::cnf {

byte_reader::byte_reader(std::FILE* in, std::size_t chunk_size)
    : in_(in), buffer_(chunk_size == 0 ? 1 : chunk_size) {}

bool byte_reader::refill() {
    if (at_end_) return false;
    errno = 0;
    filled_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
    next_ = 0;
    if (filled_ < buffer_.size()) {
        if (std::ferror(in_)) throw read_error(std::strerror(errno != 0 ? errno : EIO));
        // A terminal may deliver less than asked before its end: only a
        // read that delivers nothing ends the input.
        if (filled_ == 0) at_end_ = true;
    }
    return filled_ > 0;
}

std::string read_all(std::FILE* in) {
    byte_reader bytes(in);
    std::string text;
    for (int byte = bytes.get(); byte != byte_reader::end; byte = bytes.get()) text += static_cast<char>(byte);
    return text;
}

} // namespace korvel::cnf
