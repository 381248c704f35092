#pragma once

#include <boost/multiprecision/cpp_dec_float.hpp>

namespace vcat::calc {

// A base-10 floating type: 0.1 and 0.2 are held exactly, so sums of amounts come out as
// typed. 40 digits carry far more than the 16 the display shows; expression templates are
// off so that `auto` always holds a value.
using Decimal = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<40>,
                                              boost::multiprecision::et_off>;

} // namespace vcat::calc
