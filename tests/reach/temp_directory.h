/*
 * Ties a directory under the system's temporary path to the lifetime of an object, whose methods
 * build paths inside it and list what a test left there.
 */
#pragma once
// A fresh directory for the files of one test, removed with its contents.

#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

class temp_directory {
public:
    temp_directory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "korvel-reach-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and pattern
        // is the real path only after this call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
        path_ = pattern;
    }
    ~temp_directory() {
        // With an error_code remove_all reports a failure instead of throwing from the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_directory(const temp_directory&) = delete;
    temp_directory& operator=(const temp_directory&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // The names of the entries, sorted.
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            result.insert(entry.path().filename().string());
        return result;
    }

private:
    std::filesystem::path path_;
};
