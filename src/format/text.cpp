/*
 * Cuts paths down to file names and masks bytes that a comment cannot hold.
 */
#include "format/text.h"

namespace korvel::format {

std::string_view file_name(std::string_view path) {
    // The result is a view into the caller's storage; "a/b.txt" gives "b.txt", and "a/" gives an
    // empty view.
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path;
}

std::string comment_text(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        printable += byte >= 32 && byte <= 126 ? c : '?';
    }
    return printable;
}

} // namespace korvel::format
