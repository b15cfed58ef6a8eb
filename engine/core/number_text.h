#pragma once
// Floating-point numbers to and from text, the same on every standard library the game
// is built with (some lack floating-point <charconv>) and independent of the C locale's
// decimal mark, which the game never changes from "C".
#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as a decimal number: an optional '-', digits with an optional
// fraction, an optional exponent. No sign '+', blanks, hexadecimal, inf or nan; a value
// beyond a float's range (either way) is refused rather than rounded to inf or 0.
std::optional<float> parseFloat(std::string_view text);

// The shortest decimal that reads back as exactly `f`, as a double (0.1f gives 0.1, not
// 0.10000000149011612). `f` must be finite.
double shortestDecimal(float f);

}  // namespace engine
