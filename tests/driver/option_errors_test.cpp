// Command-line error messages: for ordinary arguments they read exactly as
// the option library words them.

#include <string>
#include <vector>

#include <boost/program_options.hpp>
#include <gtest/gtest.h>

#include "driver/option_errors.h"
#include "driver/options.h"

namespace po = boost::program_options;

namespace {

// The message korvel shows and, where the arguments hold no placeholder,
// the library's own, for one command line that must fail.
struct messages {
    std::string ours, library;
};

messages messages_of(const std::vector<const char*>& arguments,
                     void (*parse)(int, const char* const*), bool library_too = true) {
    try {
        parse(static_cast<int>(arguments.size()), arguments.data());
    } catch (const po::error_with_option_name& error) {
        return {korvel::option_error_message(error), library_too ? error.what() : ""};
    }
    ADD_FAILURE() << "no error";
    return {};
}

void parse_korvel(int argc, const char* const* argv) {
    korvel::run_settings settings;
    korvel::command_line(settings).parse(argc, argv);
}

// Two long options with a common prefix, which korvel's own table lacks.
void parse_with_shared_prefix(int argc, const char* const* argv) {
    po::options_description options;
    options.add_options()("node-a", po::value<int>())("node-b", po::value<int>());
    po::variables_map values;
    po::store(po::parse_command_line(argc, argv, options), values);
}

TEST(option_error_message, reads_as_the_library_words_ordinary_errors) {
    const std::vector<std::vector<const char*>> command_lines = {
        {"korvel", "-n", "many"},
        {"korvel", "--node-number="},
        {"korvel", "--cache-size", "1.5", "model.txt"},
        {"korvel", "--bogus"},
        {"korvel", "-x"},
        {"korvel", "-s", "maybe"},
        {"korvel", "-n", "10", "-n", "20"},
        {"korvel", "--help=3"},
        {"korvel", "-n"},
    };
    for (const auto& arguments : command_lines) {
        const messages m = messages_of(arguments, parse_korvel);
        EXPECT_EQ(m.ours, m.library) << arguments[1];
    }
}

TEST(option_error_message, lists_the_matches_of_an_ambiguous_option) {
    const messages m = messages_of({"prog", "--node", "1"}, parse_with_shared_prefix);
    EXPECT_EQ(m.ours, m.library);
    EXPECT_EQ(m.ours, "option '--node' is ambiguous and matches '--node-a', and '--node-b'");
}

// The library would fill %canonical_option% in again and again here.
TEST(option_error_message, shows_placeholders_in_user_text_as_written) {
    const messages m = messages_of({"korvel", "--x%canonical_option%%value%="}, parse_korvel, false);
    EXPECT_EQ(m.ours, "the argument for option '--x%canonical_option%%value%' should follow immediately after the "
                      "equal sign");
}

} // namespace
