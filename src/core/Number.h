// Number conversions shared by every layer: one rule for double to int, one for rounding, one text form.
#pragma once
#include <cstdint>
#include <string>

namespace core
{
/// Truncates toward zero; out of range keeps the low 32 bits of the 64-bit truncation; NaN, infinities and
/// magnitudes of 2^63 or more give -2147483648.
[[nodiscard]] std::int32_t toInt32(double value);
[[nodiscard]] std::int32_t floorInt(double value);
[[nodiscard]] std::int32_t ceilInt(double value);
/// floor(x + 0.5): halves go upward, so -2.5 gives -2.
[[nodiscard]] std::int32_t roundInt(double value);
/// floor(x + 0.5) as a double (no 32-bit wrap).
[[nodiscard]] double roundHalfUp(double value);
/// Integers in decimal, other doubles as "%.15g" in the C locale; NaN "NaN", infinities "Infinity"/"-Infinity".
[[nodiscard]] std::string formatNumber(double value);
/// Integer division that never traps: division by zero gives 0, INT32_MIN / -1 wraps.
[[nodiscard]] std::int32_t divInt(std::int32_t a, std::int32_t b);
/// Integer remainder that never traps: by zero gives 0.
[[nodiscard]] std::int32_t modInt(std::int32_t a, std::int32_t b);
/// The value of a hexadecimal digit (either case), -1 for any other character.
[[nodiscard]] int hexDigitValue(char c);
/// Parses a decimal or "0x" integer prefix after optional white space; nothing parsable gives std::nullopt-like 0
/// with ok = false.
[[nodiscard]] std::int32_t parseIntPrefix(const std::string& text, bool* ok = nullptr);
/// Parses a decimal/exponent number prefix after optional white space; nothing parsable gives NaN.
[[nodiscard]] double parseFloatPrefix(const std::string& text);
} // namespace core
