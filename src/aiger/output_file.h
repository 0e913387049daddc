#pragma once
// A file that appears under its name only when it is complete: written to a
// temporary file beside it and renamed over it on commit. A failed
// conversion leaves neither a partial file nor an old one damaged.

#include <fstream>
#include <string>

namespace aiger {

class output_file {
public:
    // Creates the temporary file; throws std::runtime_error when it cannot.
    explicit output_file(const std::string& path);
    // Removes the temporary file unless committed.
    ~output_file();
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    std::ostream& stream() { return stream_; }

    // Flushes, closes and renames; throws std::runtime_error on any failure.
    void commit();

private:
    std::string path_;
    std::string temporary_;
    std::ofstream stream_;
    bool committed_ = false;
};

} // namespace aiger
