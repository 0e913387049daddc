#pragma once
// One state set per file, in the BDD package's own save format.

#include <string>

#include <bdd.h>

namespace sat {

// Writes set to name through a temporary file beside it that is renamed
// over name once written (format/output_file.h), so that the name never
// shows a partial file.
// Failures go to the package's error handler ("File operation failed"),
// which by default ends the process.
void save_frontier(const std::string& name, const bdd& set);

// Reads the set saved under name; a missing or malformed file goes to the
// package's error handler.
bdd load_frontier(const std::string& name);

} // namespace sat
