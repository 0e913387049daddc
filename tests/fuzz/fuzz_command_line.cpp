// libFuzzer entry point for the command line: the bytes, split at NUL, are
// the arguments after the program name. They are parsed as korvel parses
// them, and every error's message is formatted as korvel shows it. The
// option library once looped forever on values that hold its own
// placeholders; the fuzzer's time limit catches any such value as a hang.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <boost/program_options/errors.hpp>

#include "driver/option_errors.h"
#include "driver/options.h"

namespace {

std::vector<std::string> split_at_nul(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = split_at_nul(data, size);
    std::vector<const char*> argv{"korvel"};
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());

    korvel::run_settings settings;
    const korvel::command_line options(settings);
    std::string message;
    try {
        options.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const boost::program_options::error_with_option_name& error) {
        message = korvel::option_error_message(error);
    } catch (const std::exception& error) {
        message = error.what();
    }
    // A message is made of the arguments' text and the library's words,
    // never longer than a few times the input.
    if (message.size() > 4 * size + 1000) __builtin_trap();
    return 0;
}
