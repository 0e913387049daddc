#include "driver/option_errors.h"

#include <map>
#include <vector>

namespace po = boost::program_options;

namespace korvel {

namespace {

// The placeholder values are protected; a member pointer named through a
// derived class reads them without copying or changing the error.
struct substitutions_of : po::error_with_option_name {
    static const std::map<std::string, std::string>& in(const po::error_with_option_name& error) {
        return error.*(&substitutions_of::m_substitutions);
    }
};

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string option_error_message(po::error_with_option_name& error) {
    struct held_back {
        std::string stand_in, value;
    };
    std::vector<held_back> held;
    const auto substitutions = substitutions_of::in(error);  // a copy: set_substitute changes the map
    // A token that matched no option (an unknown option) is itself the
    // option's name in the message, so every placeholder in it would be
    // filled in too, and "%canonical_option%" would never finish.
    const auto option = substitutions.find("option");
    const bool unmatched = option == substitutions.end() || option->second.empty();
    for (const auto& [name, value] : substitutions) {
        const bool own_placeholder = value.find('%' + name + '%') != std::string::npos;
        const bool unmatched_token = unmatched && name == "original_token" && value.find('%') != std::string::npos;
        if (!own_placeholder && !unmatched_token) continue;
        held.push_back({"\x01" + std::to_string(held.size()) + "\x01", value});
        error.set_substitute(name, held.back().stand_in);
    }
    std::string message = error.what();
    for (const auto& h : held) replace_all(message, h.stand_in, h.value);
    return message;
}

} // namespace korvel
