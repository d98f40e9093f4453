/*
 * Formats a float by taking its shortest scientific form apart into sign, digits and exponent, and
 * laying these out again as a plain decimal or with an exponent.
 */
#include "platform/core/FloatText.h"
#include "platform/core/ShortestFloat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zq {

std::string floatText(float v)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0)
        return "0"; // -0 as well
    // The shortest digits that round-trip, then laid out: plain decimals for exponents -4..14,
    // an exponent beyond, as the usual default float format does.
    std::string s = shortestScientific(v);
    const size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string mantissa = s.substr(0, e);
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    // Without the point, the digits can be split anywhere: 5.575e+01 becomes 5575 with exponent 1.
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    std::string out;
    if (exponent >= 15 || exponent < -4) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ex;
    } else if (exponent < 0) {
        // For 1.2e-04 three zeros go before the digits, which gives 0.00012.
        out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        // Exponent 1 puts two digits before the point, so 5575 becomes 55.75; 1.5e+03 needs four,
        // so 15 is padded to 1500.
        const size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole)
            out = digits + std::string(whole - digits.size(), '0');
        else
            out = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return negative ? "-" + out : out;
}

} // namespace zq
