#pragma once
// A written file that appears under its name only when it is complete: the
// text goes to a temporary file beside the target (NAME.tmp-XXXXXX, in the
// same folder so that the rename stays within one file system), which is
// renamed over the target on commit. Without commit the temporary file is
// removed, so a failed run leaves no partial file and an earlier file of
// that name untouched. The file gets the mode a new file would get.

#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace korvel::format {

class output_file {
public:
    // Where writing the file failed. The message says "cannot create a
    // temporary file for TARGET: REASON" or "cannot write TARGET: REASON";
    // a program that words its own takes the step and errno.
    enum class step { create, open, write, rename };
    struct failure : std::runtime_error {
        failure(step where, int error_number, const std::string& target, std::string temporary);
        step where;
        int error_number;       // errno
        std::string temporary;  // the temporary file's name; empty when none was made
    };

    // Creates the temporary file; throws failure (create or open).
    explicit output_file(std::string target);
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // The temporary file, as a C stream or as a C++ stream over it; a
    // writer uses one of the two.
    std::FILE* file() const { return file_; }
    std::ostream& stream();

    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

    // Flushes, closes and renames the temporary file to the target; throws
    // failure (write or rename), with the temporary file removed.
    void commit();

private:
    class file_buffer;
    void discard();

    std::string target_, temporary_;
    std::FILE* file_ = nullptr;
    std::unique_ptr<file_buffer> buffer_;
    std::unique_ptr<std::ostream> stream_;
};

} // namespace korvel::format
