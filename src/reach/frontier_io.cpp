#include "reach/frontier_io.h"

#include "format/output_file.h"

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
    // The package's own fnsave would not tell a full disk from success, so
    // the file is checked before it may take its name. The temporary file
    // is gone before the error is reported: the handler may end the process.
    bool saved = false;
    try {
        korvel::format::output_file file(name);
        if (bdd_save(file.file(), set) == 0) {
            file.commit();
            saved = true;
        }
    } catch (const korvel::format::output_file::failure&) {
    }
    if (!saved) report_file_error();
}

bdd load_frontier(const std::string& name) {
    std::string path = name;
    bdd set;
    bdd_fnload(path.data(), set);
    return set;
}

} // namespace sat
