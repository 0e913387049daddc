/*
 * Data goes to a uniquely named temporary file in the target's folder, and commit renames it over
 * the target. The constructor creates that file, sets its mode and reopens it as the stream; the
 * caller writes to the stream and then calls commit. Without a successful commit the destructor
 * removes the temporary.
 */
#include "aiger/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace aiger {
namespace {

std::runtime_error failure(const std::string& path, const char* what, int error) {
    return std::runtime_error(path + ": " + what + ": " + std::strerror(error));
}

} // namespace

output_file::output_file(const std::string& path) : path_(path) {
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".tmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    int fd = mkstemp(name.data());
    if (fd < 0) throw failure(path, "cannot create a temporary file beside it", errno);
    // mkstemp makes the file private; give it the mode a new file would get.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    temporary_ = name.data();
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
    if (!stream_) {
        int error = errno;
        // No destructor runs when a constructor throws, so the file is removed here; errno is
        // saved first because remove may change it.
        std::remove(temporary_.c_str());
        throw failure(temporary_, "cannot open", error);
    }
}

output_file::~output_file() {
    if (!committed_) {
        stream_.close();
        std::remove(temporary_.c_str());
    }
}

void output_file::commit() {
    stream_.close();
    if (!stream_) throw failure(temporary_, "cannot write", errno);
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) throw failure(path_, "cannot replace it with the written file", errno);
    committed_ = true;
}

} // namespace aiger
