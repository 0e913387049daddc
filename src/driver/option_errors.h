#pragma once
// Messages of command-line errors.

#include <string>

#include <boost/program_options/errors.hpp>

namespace korvel {

// The message of a command-line error, worded as the library words it. The
// library fills its placeholders (%value%, %canonical_option%, ...) into the
// message until none is left, so a value or an option name that itself holds
// one would never finish; here every placeholder is filled once and what it
// brings in is shown as the user wrote it.
std::string option_error_message(const boost::program_options::error_with_option_name& error);

} // namespace korvel
