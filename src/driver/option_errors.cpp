#include "driver/option_errors.h"

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>

#include <boost/program_options/cmdline.hpp>

namespace po = boost::program_options;

namespace korvel {

namespace {

// The placeholder tables and the option prefix are protected; pointers to
// members named through a derived class read them without copying or
// changing the error.
struct error_parts : po::error_with_option_name {
    using substitution_map = std::map<std::string, std::string>;
    using default_map = std::map<std::string, std::pair<std::string, std::string>>;

    static const substitution_map& substitutions(const po::error_with_option_name& error) {
        return error.*(&error_parts::m_substitutions);
    }
    static const default_map& defaults(const po::error_with_option_name& error) {
        return error.*(&error_parts::m_substitution_defaults);
    }
    static std::string prefix(const po::error_with_option_name& error) {
        return (error.*(&error_parts::get_canonical_option_prefix))();
    }
    static int style(const po::error_with_option_name& error) {
        return error.*(&error_parts::m_option_style);
    }
};

// An ambiguous long option lists the options it matches, as the library
// words it.
std::string message_template(const po::error_with_option_name& error) {
    std::string text = error.m_error_template;
    const auto* ambiguous = dynamic_cast<const po::ambiguous_option*>(&error);
    const int style = error_parts::style(error);
    if (!ambiguous || ambiguous->alternatives().empty() || style == po::command_line_style::allow_dash_for_short ||
        style == po::command_line_style::allow_slash_for_short)
        return text;
    const std::set<std::string> distinct(ambiguous->alternatives().begin(), ambiguous->alternatives().end());
    text += " and matches ";
    if (distinct.size() > 1) {
        for (auto it = distinct.begin(); std::next(it) != distinct.end(); ++it) text += "'%prefix%" + *it + "', ";
        text += "and ";
    }
    if (ambiguous->alternatives().size() > 1 && distinct.size() == 1) text += "different versions of ";
    return text + "'%prefix%" + *distinct.rbegin() + "'";
}

void replace_each(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::string option_error_message(const po::error_with_option_name& error) {
    auto values = error_parts::substitutions(error);
    values["canonical_option"] = error.get_option_name();
    values["prefix"] = error_parts::prefix(error);

    // A missing value takes its default wording: "the argument for option".
    std::string text = message_template(error);
    for (const auto& [name, wording] : error_parts::defaults(error)) {
        const auto value = values.find(name);
        if (value == values.end() || value->second.empty()) replace_each(text, wording.first, wording.second);
    }

    // One pass from left to right: what a placeholder brings in is the
    // user's text and is not looked at again.
    std::string message;
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        if (text[at] == '%')
            for (const auto& [name, value] : values)
                if (text.compare(at, name.size() + 2, '%' + name + '%') == 0) {
                    message += value;
                    at += name.size() + 2;
                    replaced = true;
                    break;
                }
        if (!replaced) message += text[at++];
    }
    return message;
}

} // namespace korvel
