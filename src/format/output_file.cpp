#include "format/output_file.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace korvel::format {

namespace {

// The permissions a new file gets from open(2) with mode 0666.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

// A stream buffer that writes through the C stream in blocks: one call of
// the C library per block rather than per character.
class output_file::file_buffer : public std::streambuf {
public:
    explicit file_buffer(std::FILE* file) : file_(file), block_(1 << 16) {
        setp(block_.data(), block_.data() + block_.size());
    }

protected:
    int_type overflow(int_type c) override {
        if (!empty_block()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    int sync() override { return empty_block() ? 0 : -1; }

private:
    bool empty_block() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        const bool written = std::fwrite(pbase(), 1, size, file_) == size;
        setp(block_.data(), block_.data() + block_.size());
        return written;
    }

    std::FILE* file_;
    std::vector<char> block_;
};

namespace {

std::string failure_message(output_file::step where, int error_number, const std::string& target) {
    const std::string what =
        where == output_file::step::create ? "cannot create a temporary file for " : "cannot write ";
    return what + target + ": " + std::strerror(error_number);
}

} // namespace

output_file::failure::failure(step where, int error_number, const std::string& target, std::string temporary)
    : std::runtime_error(failure_message(where, error_number, target)),
      where(where),
      error_number(error_number),
      temporary(std::move(temporary)) {}

output_file::output_file(std::string target) : target_(std::move(target)) {
    std::vector<char> name(target_.begin(), target_.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    const int fd = mkstemp(name.data());
    if (fd < 0) throw failure(step::create, errno, target_, "");
    temporary_ = name.data();
    // mkstemp makes the file private; the output gets the usual mode instead.
    // A mode that cannot be set leaves the file private, still readable by
    // its owner, which is no reason to fail.
    static_cast<void>(fchmod(fd, new_file_mode()));
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        unlink(temporary_.c_str());
        throw failure(step::open, error, target_, temporary_);
    }
}

output_file::~output_file() { discard(); }

std::ostream& output_file::stream() {
    if (!stream_) {
        buffer_ = std::make_unique<file_buffer>(file_);
        stream_ = std::make_unique<std::ostream>(buffer_.get());
    }
    return *stream_;
}

void output_file::discard() {
    if (file_ == nullptr) return;
    std::fclose(file_);
    file_ = nullptr;
    unlink(temporary_.c_str());
}

void output_file::commit() {
    errno = 0;
    bool written = !stream_ || static_cast<bool>(stream_->flush());
    written = std::fflush(file_) == 0 && std::ferror(file_) == 0 && written;
    int error = errno;
    written = std::fclose(file_) == 0 && written;
    if (error == 0) error = errno;
    file_ = nullptr;
    if (!written) {
        unlink(temporary_.c_str());
        throw failure(step::write, error != 0 ? error : EIO, target_, temporary_);
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
        unlink(temporary_.c_str());
        throw failure(step::rename, error, target_, temporary_);
    }
}

} // namespace korvel::format
