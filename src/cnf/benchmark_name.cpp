/*
 * Narrows a view of the path step by step, then builds the identifier from what remains.
 */
#include "cnf/benchmark_name.h"

#include "format/identifiers.h"
#include "format/text.h"

namespace korvel::cnf {

namespace {

bool ends_with(std::string_view text, std::string_view end) {
    // Strictly longer, so a file named just ".cnf" keeps its name.
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string benchmark_name(std::string_view path) {
    if (path.empty()) return "stdin";
    path = format::file_name(path);
    // Tried in this order, "a.dimacs.cnf" loses both endings, "a.cnf.dimacs" only the last.
    for (const std::string_view ending : {".cnf", ".dimacs"})
        if (ends_with(path, ending)) path.remove_suffix(ending.size());
    return format::identifier_from(path, "cnf_");
}

} // namespace korvel::cnf
