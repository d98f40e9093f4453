#pragma once

#include <string>

namespace zq {

// A single-precision number as texts show it: the shortest decimal that reads back as the same
// float, with a point as the decimal separator and no trailing zeros (55.75, 37.61, 0, -3, 1E+20).
// Very large and very small magnitudes use an exponent, written E+NN or E-NN.
std::string floatText(float v);

} // namespace zq
