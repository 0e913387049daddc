/*
 * Keeps one temporary file pending from construction until commit or discard ends it. A non-null
 * stream_ marks that state: the constructor sets it, callers write through stream(), and both
 * endings clear it, so the destructor does nothing after a commit. commit needs a pending stream,
 * so it can run only once.
 */
#include "cnf/replacement_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace korvel::cnf {

namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error("cannot " + what + " " + path + ": " + std::strerror(errno));
}

// Where the temporary file goes: next to the target, so that the rename
// stays within one file system.
std::string temporary_pattern(const std::string& target) {
    // The slash stays with the folder: out/a.cnf gives out/.a.cnf.XXXXXX, and plain a.cnf gives
    // .a.cnf.XXXXXX.
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + ".XXXXXX";
}

// The permissions a new file gets from open(2) with mode 0666.
mode_t new_file_mode() {
    // umask returns the old mask only while setting a new one, so it is put back at once; a mask
    // of 022 gives mode 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

replacement_file::replacement_file(std::string target) : target_(std::move(target)) {
    std::string pattern = temporary_pattern(target_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw failure("create a temporary file for", target_);
    temporary_ = name.data();
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        // No destructor runs when a constructor throws, so the file is removed here; errno is kept
        // because close and unlink may change it.
        const int error = errno;
        close(fd);
        unlink(temporary_.c_str());
        errno = error;
        throw failure("write", target_);
    }
}

replacement_file::~replacement_file() { discard(); }

void replacement_file::discard() {
    if (stream_ == nullptr) return;
    std::fclose(stream_);
    stream_ = nullptr;
    unlink(temporary_.c_str());
}

void replacement_file::commit() {
    // mkstemp makes the file private; the output gets the usual mode instead.
    errno = 0;
    const bool written = std::fflush(stream_) == 0 && fchmod(fileno(stream_), new_file_mode()) == 0;
    // The stream is closed even after a failed flush, and fclose may overwrite the errno of that
    // earlier failure.
    const int error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!written || !closed) {
        if (error != 0) errno = error;
        unlink(temporary_.c_str());
        throw failure("write", target_);
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int rename_error = errno;
        unlink(temporary_.c_str());
        errno = rename_error;
        throw failure("write", target_);
    }
}

} // namespace korvel::cnf
