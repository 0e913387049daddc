#pragma once
// Messages of command-line errors.

#include <string>

#include <boost/program_options/errors.hpp>

namespace korvel {

// The library's message for error. The library fills placeholders such as
// %value% into its messages until none is left, so a value that itself
// contains "%value%" would never finish, nor would an unknown option that
// contains "%canonical_option%"; such values are kept out of that loop and
// put into the finished message as written.
std::string option_error_message(boost::program_options::error_with_option_name& error);

} // namespace korvel
