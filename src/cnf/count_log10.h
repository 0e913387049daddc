#pragma once
// The decimal logarithm of a model count, as the model-counting
// competition's "c s log10-estimate" line gives it.

#include <string>
#include <string_view>

namespace korvel::cnf {

// log10 of a whole number given in decimal digits, to 15 significant
// digits; "-inf" for 0. Taken from the leading digits and the number of
// digits, so counts far beyond a double's range (2^2097151) come out right.
std::string log10_estimate(std::string_view decimal);

} // namespace korvel::cnf
