// certificate_check [-p N|any] MODEL WITNESS
// One line on stdout: "certificate accepted" (exit 0) or
// "certificate refused: CHECK: REASON" (exit 1). An unreadable or malformed
// file or a usage error: a message on stderr, exit 2.

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "certificate_checker.h"

namespace {

// Goes to stdout for -h and to stderr through usage_error.
const char* const usage = "usage: certificate_check [-p N|any] MODEL WITNESS\n";

// Returns the exit status itself, so that main can leave with a plain return of this call.
int usage_error(const std::string& message) {
    std::cerr << "certificate_check: " << message << "\n" << usage;
    return 2;
}

// Binary mode matters because the AND gates of a binary AIGER file are raw bytes that newline
// translation could change. An empty file comes back as an empty string, which the checker then
// reports as an unexpected end of file.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open: " + std::strerror(errno));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw std::runtime_error(path + ": cannot read");
    return bytes.str();
}

// Nine digits give at most 999999999, which fits a 32-bit unsigned, so stoul cannot throw. Signs
// and blanks are refused, and index is left alone on failure.
bool parse_index(const std::string& text, unsigned& index) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    index = static_cast<unsigned>(std::stoul(text));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    certificate_checker::property_choice choice;
    std::vector<std::string> files;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if (arg == "-h" || arg == "--help") {
            std::cout << usage;
            return 0;
        }
        if (arg == "-p") {
            if (k + 1 == argc) return usage_error("-p needs a property index or any");
            const std::string value = argv[++k];
            if (value == "any") {
                choice.any = true;
            } else if (!parse_index(value, choice.index)) {
                return usage_error("-p takes a property index or any, not '" + value + "'");
            } else {
                // A later -p overrides an earlier one: after -p any -p 3 only property 3 is
                // checked.
                choice.any = false;
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usage_error("unknown option " + arg);
        } else {
            // A lone - also lands here and counts as a file name.
            files.push_back(arg);
        }
    }
    if (files.size() != 2) return usage_error("expected a model and a witness");

    try {
        const std::string model = contents(files[0]), witness = contents(files[1]);
        const certificate_checker::verdict v =
            certificate_checker::check_certificate(model, files[0], witness, files[1], choice);
        if (v.accepted) {
            std::cout << "certificate accepted\n";
            return 0;
        }
        std::cout << "certificate refused: " << v.failed_check << ": " << v.reason << "\n";
        // A refusal is a result about the witness, kept apart from the exceptions below, which
        // mean that no verdict was reached.
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "certificate_check: " << e.what() << "\n";
        return 2;
    }
}
