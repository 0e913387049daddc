#include "cnf/benchmark_name.h"

namespace korvel::cnf {

namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_name_char(char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '.' || c == '\'' || c == '_'; }

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

std::string benchmark_name(std::string_view path) {
    if (path.empty()) return "stdin";
    if (const auto slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    for (const std::string_view ending : {".cnf", ".dimacs"})
        if (ends_with(path, ending)) path.remove_suffix(ending.size());
    std::string name;
    for (const char c : path) name += is_name_char(c) ? c : '_';
    if (name.empty() || !is_letter(name[0])) name.insert(0, "cnf_");
    return name;
}

std::string comment_text(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) printable += c >= 32 && c <= 126 ? c : '?';
    return printable;
}

} // namespace korvel::cnf
