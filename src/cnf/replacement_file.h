#pragma once
// An output file that appears only when it is complete: the text goes to a
// temporary file in the target's folder, which is renamed over the target
// on commit. Without commit the temporary file is removed, so a failed run
// leaves no output behind and an earlier file of that name untouched.

#include <cstdio>
#include <stdexcept>
#include <string>

namespace korvel::cnf {

class replacement_file {
public:
    // Creates the temporary file; throws std::runtime_error with a message
    // naming the target when that is not possible.
    explicit replacement_file(std::string target);
    ~replacement_file();
    replacement_file(const replacement_file&) = delete;
    replacement_file& operator=(const replacement_file&) = delete;

    std::FILE* stream() const { return stream_; }
    // Closes the temporary file and renames it to the target; throws
    // std::runtime_error naming the target when that fails.
    void commit();

private:
    void discard();

    std::string target_, temporary_;
    std::FILE* stream_ = nullptr;
};

} // namespace korvel::cnf
