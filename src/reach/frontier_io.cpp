#include "reach/frontier_io.h"

#include <cstdio>

namespace sat {

namespace {

// The package keeps its error reporting to itself; its handler is the one
// place that knows how a file error ends the run.
void report_file_error() {
    const bddinthandler handler = bdd_error_hook(nullptr);
    bdd_error_hook(handler);
    if (handler != nullptr) handler(BDD_FILE);
}

} // namespace

void save_frontier(const std::string& name, const bdd& set) {
    // Same directory as the final name, so that rename(2) replaces the file
    // in one step and never crosses file systems. The package's own fnsave
    // would not tell a full disk from success, so the stream is checked here
    // before the file may take its name.
    const std::string temporary = name + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (file == nullptr) {
        report_file_error();
        return;
    }
    bool written = bdd_save(file, set) == 0;
    written = std::fflush(file) == 0 && std::ferror(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(temporary.c_str(), name.c_str()) != 0) {
        std::remove(temporary.c_str());
        report_file_error();
    }
}

bdd load_frontier(const std::string& name) {
    std::string path = name;
    bdd set;
    bdd_fnload(path.data(), set);
    return set;
}

} // namespace sat
