#pragma once

#include <charconv>
#include <string>

namespace zq {

// The shortest decimal texts that read back as the same number, in std::to_chars's layouts. Not
// every standard library the engine is built with has floating-point to_chars (the WebAssembly
// one lacks it, and from_chars for doubles): there the digits come from {fmt}'s Dragonbox, laid out here; elsewhere from
// to_chars itself. Both give the same text for every value (tests/platform/core/ShortestFloatTest).

// As std::to_chars(first, last, v): plain or exponent form, whichever is shorter (plain on a tie).
std::string shortestText(float v);
std::string shortestText(double v);
// As std::to_chars(first, last, v, std::chars_format::scientific): 1.5e+20, 2e-05.
std::string shortestScientific(float v);
std::string shortestScientific(double v);

// std::from_chars for a double, which the same libraries lack: the number at the start of
// [first, last) in the C locale's form; out of range (value untouched) past the largest double,
// and for a nonzero number that rounds to zero.
std::from_chars_result readDouble(const char* first, const char* last, double& value);
std::from_chars_result readDoublePortable(const char* first, const char* last, double& value);

// The same texts from the Dragonbox digits whatever the library, for the test that compares them.
std::string shortestTextPortable(float v);
std::string shortestTextPortable(double v);
std::string shortestScientificPortable(float v);
std::string shortestScientificPortable(double v);

} // namespace zq
