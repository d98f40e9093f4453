/*
 * Turns floating-point numbers into their shortest round-trip text and reads doubles back. The
 * portable path deals with special values first, then splits the number into sign, digits and
 * exponent, and lays those out in plain or exponent form. The reader finds the extent of an
 * ordinary number itself and lets strtod convert just that piece. A feature macro decides whether
 * the public functions use the standard library or this path; the Portable variants are compiled
 * either way.
 */
#include "platform/core/ShortestFloat.h"

#define FMT_HEADER_ONLY
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <version>

namespace zq {

namespace {

// v = digits[0].digits[1..] x 10^exponent, digits without trailing zeros.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

template <class T> Decimal decimalOf(T v)
{
    Decimal d;
    d.negative = std::signbit(v);
    // Zero is answered before Dragonbox, which expects a nonzero finite value; the sign taken
    // above keeps -0 apart from 0.
    if (v == 0) {
        d.digits = "0";
        return d;
    }
    auto dec = fmt::detail::dragonbox::to_decimal(std::fabs(v));
    d.digits = std::to_string(dec.significand);
    int exp10 = dec.exponent;
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
        ++exp10;
    }
    // exp10 belongs to the last digit, the stored exponent to the first: 1500 gives digits 15 and
    // exp10 2, so 2 + 2 - 1 = 3.
    d.exponent = exp10 + static_cast<int>(d.digits.size()) - 1;
    return d;
}

// nan, inf and -inf as to_chars writes them; empty for a finite value.
template <class T> std::string special(T v)
{
    if (std::isnan(v))
        return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    return {};
}

std::string scientificOf(const Decimal& d)
{
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1)
        out += "." + d.digits.substr(1);
    const int e = d.exponent;
    out += e < 0 ? "e-" : "e+";
    const std::string ex = std::to_string(e < 0 ? -e : e);
    // The exponent has at least two digits, as in 1e+05.
    if (ex.size() < 2)
        out += '0';
    return out + ex;
}

std::string plainOf(const Decimal& d)
{
    std::string out = d.negative ? "-" : "";
    const int n = static_cast<int>(d.digits.size());
    const int e = d.exponent;
    // Digits 15 show the three cases: exponent 3 pads to 1500, exponent 0 splits to 1.5, and
    // exponent -2 puts one zero after the point, 0.015.
    if (e >= n - 1)
        out += d.digits + std::string(static_cast<size_t>(e - (n - 1)), '0');
    else if (e >= 0)
        out += d.digits.substr(0, static_cast<size_t>(e) + 1) + "." + d.digits.substr(static_cast<size_t>(e) + 1);
    else
        out += "0." + std::string(static_cast<size_t>(-e - 1), '0') + d.digits;
    return out;
}

// The exact value of a whole number below 2^120, in decimal.
template <class T> std::string exactWhole(T v)
{
    int ex = 0;
    const T m = std::frexp(std::fabs(v), &ex); // |v| = m * 2^ex, m in [0.5, 1)
    constexpr int bits = std::numeric_limits<T>::digits;
    // Scaled by the type's full precision, the mantissa is a whole number without loss. For the
    // float 123456792, ex is 27 and bits is 24, so x = 15432099 is shifted left by 3. The 128-bit
    // type leaves room for whole numbers past 2^64.
    unsigned __int128 x = static_cast<std::uint64_t>(std::ldexp(m, bits));
    ex -= bits;
    if (ex >= 0)
        x <<= ex;
    else
        x >>= -ex; // whole: the bits shifted out are zeros
    std::string out;
    do {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(x % 10)));
        x /= 10;
    } while (x != 0);
    return std::signbit(v) ? "-" + out : out;
}

template <class T> std::string portableText(T v)
{
    // This must come first, since decimalOf() has no digits to give for nan or infinity.
    if (std::string s = special(v); !s.empty())
        return s;
    const Decimal d = decimalOf(v);
    std::string plain = plainOf(d), sci = scientificOf(d);
    // 10000 ties with 1e+04 at five characters and stays plain; 100000 is longer than 1e+05 and
    // gives way to it.
    if (sci.size() < plain.size())
        return sci;
    // A whole number in the plain layout is written with its exact digits, as to_chars does (of
    // the texts of that length, the closest): 123456792, not 123456790. Such a value is whole:
    // a float with a fraction needs a fraction to read back.
    if (v != 0 && d.exponent >= static_cast<int>(d.digits.size()) - 1)
        return exactWhole(v);
    return plain;
}

template <class T> std::string portableScientific(T v)
{
    if (std::string s = special(v); !s.empty())
        return s;
    return scientificOf(decimalOf(v));
}

#ifdef __cpp_lib_to_chars
template <class T, class... F> std::string viaToChars(T v, F... format)
{
    // The longest text asked for here, a double in exponent form, has 24 characters, so the buffer
    // always suffices and r.ec needs no check.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, format...);
    return std::string(buf, r.ptr);
}
#define ZQ_FLOAT_TO_CHARS 1
#endif

} // namespace

std::string shortestTextPortable(float v) { return portableText(v); }
std::string shortestTextPortable(double v) { return portableText(v); }
std::string shortestScientificPortable(float v) { return portableScientific(v); }
std::string shortestScientificPortable(double v) { return portableScientific(v); }

std::from_chars_result readDoublePortable(const char* first, const char* last, double& value)
{
    // strtod takes what from_chars does not (leading blanks, a plus sign, hex, "infinity"): only
    // the plain form goes to it.
    const char* p = first;
    if (p != last && *p == '-')
        ++p;
    auto startsWith = [&](const char* word) {
        const char* q = p;
        for (; *word; ++word, ++q)
            if (q == last || (*q | 0x20) != *word)
                return false;
        return true;
    };
    if (startsWith("inf") || startsWith("nan")) {
        // strtod needs a terminating null, which [first, last) need not have, so it works on a
        // copy and its end is mapped back to the input.
        const std::string text(first, last);
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        return {first + (end - text.c_str()), std::errc()};
    }
    const char* digitsStart = p;
    while (p != last && ((*p >= '0' && *p <= '9') || *p == '.'))
        ++p;
    // A lone sign or a lone point is no number.
    if (p == digitsStart || (p - digitsStart == 1 && *digitsStart == '.'))
        return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        // An exponent counts only with at least one digit, so q looks ahead: in "2e+" the number
        // is 2 and the end stays at the e.
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-'))
            ++q;
        if (q != last && *q >= '0' && *q <= '9') {
            while (q != last && *q >= '0' && *q <= '9')
                ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The scan above lets several points through, but strtod stops at the second, so "1.2.3"
    // yields 1.2 and ends there.
    const char* stop = first + (end - text.c_str());
    // ERANGE can also accompany a usable subnormal result, so only infinity or zero is refused,
    // with value left unwritten. errno is cleared beforehand because strtod does not reset it on
    // success.
    if (errno == ERANGE && (std::isinf(v) || v == 0))
        return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

#ifdef ZQ_FLOAT_TO_CHARS
std::from_chars_result readDouble(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}
std::string shortestText(float v) { return viaToChars(v); }
std::string shortestText(double v) { return viaToChars(v); }
std::string shortestScientific(float v) { return viaToChars(v, std::chars_format::scientific); }
std::string shortestScientific(double v) { return viaToChars(v, std::chars_format::scientific); }
#else
std::from_chars_result readDouble(const char* first, const char* last, double& value)
{
    return readDoublePortable(first, last, value);
}
std::string shortestText(float v) { return portableText(v); }
std::string shortestText(double v) { return portableText(v); }
std::string shortestScientific(float v) { return portableScientific(v); }
std::string shortestScientific(double v) { return portableScientific(v); }
#endif

} // namespace zq
